#include "Hexpack.h"

#include <clocale>
#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    // The A51 header's date and time follow the user's locale.
    std::setlocale(LC_TIME, "");
    const std::vector<std::string> args(argv + 1, argv + argc);
    const int code = tarv::hexpack::RunHexpack(args, std::cout, std::cerr);
    std::cout.flush();
    return code;
}
