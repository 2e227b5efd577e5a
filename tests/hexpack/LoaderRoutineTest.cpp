// Runs the embedded external-RAM loader on a small 8051 model wired to a two-wire EEPROM model
// holding an -E boot image, and checks that the program lands in external RAM and is started.

#include "EepromLoaderCode.h"
#include "Hexpack.h"
#include "HexpackTestSupport.h"

#include <array>
#include <stdexcept>

using namespace tarv::hexpack;
using namespace hexpack_test;

namespace {

// A serial EEPROM at bus address 0x50 with a 16-bit address counter; it never stretches the
// clock. It can refuse the first `busyAddressings` addressings, as an EEPROM still writing does.
class TEepromModel {
public:
    TEepromModel(std::string contents, int busyAddressings)
        : Memory(std::move(contents)), Busy(busyAddressings) {}

    bool Sda() const { return SdaOut; }

    // Called with the bus levels after every change the master makes.
    void Update(bool scl, bool sda) {
        if (scl && Scl && sda != Level) {
            if (!sda) {
                Start();
            } else {
                Stops++;
                Phase = TPhase::Idle;
                SdaOut = true;
            }
        } else if (scl && !Scl) {
            Rising(sda);
        } else if (!scl && Scl) {
            Falling();
        }
        Scl = scl;
        Level = sda;
    }

    std::string Memory;
    unsigned Pointer = 0;
    std::vector<unsigned> ReadsFrom; // the pointer at each start of a sequential read
    int Writes = 0;                  // data bytes written (the loader must write none)
    int Stops = 0;
    int Nacks = 0;
    bool EndedWithNack = false;

private:
    enum class TPhase { Idle, Receive, AckOut, Send, AckIn };

    void Start() {
        Phase = TPhase::Receive;
        Bits = 0;
        Shift = 0;
        Addressed = false;
        SdaOut = true;
    }
    void Rising(bool sda) {
        if (Phase == TPhase::Receive) {
            Shift = static_cast<unsigned>(Shift << 1 | (sda ? 1 : 0));
            ++Bits;
        } else if (Phase == TPhase::AckIn) {
            MasterAck = !sda;
        }
    }
    void Falling() {
        switch (Phase) {
        case TPhase::Idle:
            break;
        case TPhase::Receive:
            if (Bits == 8) {
                ReceivedByte(Shift & 0xFF);
            }
            break;
        case TPhase::AckOut:
            SdaOut = true;
            if (Reading) {
                ReadsFrom.push_back(Pointer);
                SendNext();
            } else {
                Phase = TPhase::Receive;
                Bits = 0;
                Shift = 0;
            }
            break;
        case TPhase::Send:
            if (++Bits < 8) {
                SdaOut = (Byte >> (7 - Bits)) & 1;
            } else {
                SdaOut = true;
                Phase = TPhase::AckIn;
            }
            break;
        case TPhase::AckIn:
            if (MasterAck) {
                SendNext();
            } else {
                EndedWithNack = true;
                Phase = TPhase::Idle;
            }
            break;
        }
    }
    void ReceivedByte(unsigned byte) {
        if (!Addressed) {
            Addressed = true;
            if ((byte >> 1) != 0x50 || Busy > 0) {
                Busy -= (byte >> 1) == 0x50 ? 1 : 0;
                Nacks++;
                Phase = TPhase::Idle;
                return;
            }
            Reading = (byte & 1) != 0;
            AddressBytes = 0;
        } else if (AddressBytes < 2) {
            Pointer = AddressBytes++ == 0 ? byte << 8 : (Pointer & 0xFF00) | byte;
        } else {
            ++Writes;
        }
        SdaOut = false; // acknowledge
        Phase = TPhase::AckOut;
    }
    void SendNext() {
        Byte = Pointer < Memory.size() ? static_cast<std::uint8_t>(Memory[Pointer]) : 0xFF;
        Pointer = (Pointer + 1) & 0xFFFF;
        Bits = 0;
        SdaOut = (Byte >> 7) & 1;
        Phase = TPhase::Send;
    }

    int Busy;
    TPhase Phase = TPhase::Idle;
    bool Scl = true;
    bool Level = true;
    bool SdaOut = true;
    bool Addressed = false;
    bool Reading = false;
    bool MasterAck = false;
    int AddressBytes = 0;
    int Bits = 0;
    unsigned Shift = 0;
    unsigned Byte = 0;
};

// The 8051 instructions the loader uses; anything else stops the run as a failure. Port 1 pin 0
// is SCL and pin 1 is SDA, both open-drain against the EEPROM model.
class T8051Model {
public:
    explicit T8051Model(TEepromModel& eeprom) : Eeprom(eeprom) {
        Sfr[0x81] = 0x07; // SP
        Sfr[0x90] = 0xFF; // P1 latch
    }

    std::array<std::uint8_t, 65536> Code{};
    std::array<std::uint8_t, 65536> Xram{};
    std::uint16_t Pc = 0;

    // Runs until the program jumps to 0x0000; returns the number of instructions executed.
    long RunUntilReset(long limit) {
        for (long n = 1; n <= limit; ++n) {
            Step();
            if (Pc == 0x0000) {
                return n;
            }
        }
        throw std::runtime_error("the loader did not start the program");
    }

private:
    std::uint8_t& A() { return Sfr[0xE0]; }
    std::uint8_t& R(int n) { return Iram[(Sfr[0xD0] & 0x18) + n]; }
    bool Carry() const { return (Sfr[0xD0] & 0x80) != 0; }
    void SetCarry(bool c) {
        Sfr[0xD0] = static_cast<std::uint8_t>((Sfr[0xD0] & 0x7F) | (c ? 0x80 : 0));
    }
    std::uint8_t Fetch() { return Code[Pc++]; }
    void Jump(std::uint8_t rel) {
        Pc = static_cast<std::uint16_t>(Pc + static_cast<std::int8_t>(rel));
    }

    std::uint8_t& Direct(std::uint8_t address) {
        return address < 0x80 ? Iram[address] : Sfr[address];
    }
    // A bit's byte and mask; SFR bits live in the bit-addressable SFRs.
    std::pair<std::uint8_t*, std::uint8_t> Bit(std::uint8_t bit) {
        std::uint8_t* byte = bit < 0x80 ? &Iram[0x20 + (bit >> 3)] : &Sfr[bit & 0xF8];
        return {byte, static_cast<std::uint8_t>(1 << (bit & 7))};
    }
    bool ReadBit(std::uint8_t bit) {
        if ((bit & 0xF8) == 0x90) { // port pins read the bus
            const bool scl = Sfr[0x90] & 1;
            const bool sda = (Sfr[0x90] & 2) && Eeprom.Sda();
            const std::uint8_t pins =
                static_cast<std::uint8_t>(0xFC | (scl ? 1 : 0) | (sda ? 2 : 0));
            return (pins >> (bit & 7)) & 1;
        }
        auto [byte, mask] = Bit(bit);
        return (*byte & mask) != 0;
    }
    void WriteBit(std::uint8_t bit, bool value) {
        auto [byte, mask] = Bit(bit);
        *byte = static_cast<std::uint8_t>(value ? (*byte | mask) : (*byte & ~mask));
        if ((bit & 0xF8) == 0x90) {
            Eeprom.Update(Sfr[0x90] & 1, (Sfr[0x90] & 2) && Eeprom.Sda());
        }
    }
    void Push(std::uint8_t v) { Iram[++Sfr[0x81]] = v; }
    std::uint8_t Pop() { return Iram[Sfr[0x81]--]; }

    void Step() {
        const std::uint16_t at = Pc;
        const std::uint8_t op = Fetch();
        if ((op & 0x1F) == 0x11) { // ACALL
            const std::uint8_t low = Fetch();
            Push(static_cast<std::uint8_t>(Pc & 0xFF));
            Push(static_cast<std::uint8_t>(Pc >> 8));
            Pc = static_cast<std::uint16_t>((Pc & 0xF800) | ((op & 0xE0) << 3) | low);
            return;
        }
        if (op >= 0xD8 && op <= 0xDF) { // DJNZ Rn,rel
            const std::uint8_t rel = Fetch();
            if (--R(op & 7) != 0) {
                Jump(rel);
            }
            return;
        }
        if (op >= 0x78 && op <= 0x7F) { // MOV Rn,#data
            R(op & 7) = Fetch();
            return;
        }
        if (op >= 0xF8) { // MOV Rn,A
            R(op & 7) = A();
            return;
        }
        if (op >= 0xE8 && op <= 0xEF) { // MOV A,Rn
            A() = R(op & 7);
            return;
        }
        if (op >= 0x48 && op <= 0x4F) { // ORL A,Rn
            A() |= R(op & 7);
            return;
        }
        if (op >= 0x18 && op <= 0x1F) { // DEC Rn
            --R(op & 7);
            return;
        }
        switch (op) {
        case 0x02: { // LJMP
            const std::uint8_t hi = Fetch();
            Pc = static_cast<std::uint16_t>(hi << 8 | Fetch());
            return;
        }
        case 0x22: { // RET
            const std::uint8_t hi = Pop();
            Pc = static_cast<std::uint16_t>(hi << 8 | Pop());
            return;
        }
        case 0x74:
            A() = Fetch();
            return;
        case 0x75: {
            const std::uint8_t address = Fetch();
            Direct(address) = Fetch();
            return;
        }
        case 0xF5:
            Direct(Fetch()) = A();
            return;
        case 0xC2:
            WriteBit(Fetch(), false);
            return;
        case 0xD2:
            WriteBit(Fetch(), true);
            return;
        case 0x92:
            WriteBit(Fetch(), Carry());
            return;
        case 0xA2:
            SetCarry(ReadBit(Fetch()));
            return;
        case 0xC3:
            SetCarry(false);
            return;
        case 0xD3:
            SetCarry(true);
            return;
        case 0x33: { // RLC A
            const bool out = (A() & 0x80) != 0;
            A() = static_cast<std::uint8_t>(A() << 1 | (Carry() ? 1 : 0));
            SetCarry(out);
            return;
        }
        case 0x20:
        case 0x30: { // JB, JNB
            const std::uint8_t bit = Fetch();
            const std::uint8_t rel = Fetch();
            if (ReadBit(bit) == (op == 0x20)) {
                Jump(rel);
            }
            return;
        }
        case 0x40:
        case 0x60:
        case 0x70:
        case 0x80: { // JC, JZ, JNZ, SJMP
            const std::uint8_t rel = Fetch();
            const bool take = op == 0x80 || (op == 0x40 && Carry()) || (op == 0x60 && A() == 0) ||
                              (op == 0x70 && A() != 0);
            if (take) {
                Jump(rel);
            }
            return;
        }
        case 0xF0: // MOVX @DPTR,A
            Xram[static_cast<std::size_t>(Sfr[0x83] << 8 | Sfr[0x82])] = A();
            return;
        case 0xA3: { // INC DPTR
            const unsigned dptr = (static_cast<unsigned>(Sfr[0x83] << 8 | Sfr[0x82]) + 1) & 0xFFFF;
            Sfr[0x83] = static_cast<std::uint8_t>(dptr >> 8);
            Sfr[0x82] = static_cast<std::uint8_t>(dptr & 0xFF);
            return;
        }
        default:
            throw std::runtime_error("instruction " + std::to_string(op) + " at " +
                                     std::to_string(at) + " is not modelled");
        }
    }

    TEepromModel& Eeprom;
    std::array<std::uint8_t, 128> Iram{};
    std::array<std::uint8_t, 256> Sfr{};
};

class HexpackLoaderRoutine : public ScratchDirTest {};

} // namespace

TEST_F(HexpackLoaderRoutine, LoadsTheProgramIntoExternalRamAndStartsIt) {
    for (const std::string name : {"blink", "table", "timer"}) {
        for (const int busy : {0, 3}) {
            SCOPED_TRACE(name + " busy " + std::to_string(busy));
            Put(name + ".ihx", ReadFile(FirmwareDir() / (name + ".ihx")));
            const TRunResult r = RunProgram({"-E", "-F", "0xC2", name + ".ihx"});
            ASSERT_EQ(r.ExitCode, 0) << r.Err;
            const std::string image = Get(name + ".iic");

            // What the boot ROM does with the first 512 bytes: load their blocks, release reset.
            TEepromModel eeprom(image, busy);
            T8051Model cpu(eeprom);
            const TIicFile boot = ReadIic(image);
            for (const TIicBlock& b : boot.Blocks) {
                std::copy(b.Data.begin(), b.Data.end(), cpu.Code.begin() + b.Start);
            }
            cpu.Pc = 0x0000;
            ASSERT_NO_THROW(cpu.RunUntilReset(50'000'000));

            const TIicFile program = ReadIic(image, kLoaderFileSize);
            TSparseImage loaded(65536, -1);
            for (const TIicBlock& b : program.Blocks) {
                for (std::size_t i = 0; i < b.Data.size(); ++i) {
                    loaded[b.Start + i] = cpu.Xram[b.Start + i];
                }
            }
            EXPECT_EQ(loaded, ImageOf(program.Blocks));
            // Nothing outside the blocks was written.
            std::size_t touched = 0;
            for (std::size_t a = 0; a < cpu.Xram.size(); ++a) {
                touched += loaded[a] == -1 && cpu.Xram[a] != 0;
            }
            EXPECT_EQ(touched, 0u);
            // One sequential read from 0x0200, ended by a NACK and a STOP, no writes.
            EXPECT_EQ(eeprom.ReadsFrom, std::vector<unsigned>{0x0200});
            EXPECT_TRUE(eeprom.EndedWithNack);
            EXPECT_EQ(eeprom.Writes, 0);
            EXPECT_EQ(eeprom.Nacks, busy);
            // It stopped after the first two bytes of the release-reset block.
            EXPECT_EQ(eeprom.Pointer, program.EndOffset - 3);
        }
    }
}
