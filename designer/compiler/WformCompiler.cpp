#include "WformCompiler.h"
