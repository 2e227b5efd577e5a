#include "ProjectFile.h"

#include "LeBytes.h"
#include "TarvError.h"
#include "WformSnapshot.h"

#include <algorithm>
#include <string_view>

namespace tarv {

using detail::GetI32;
using detail::PutI32;

namespace {

constexpr std::uint8_t CR = 0x0D;
constexpr std::uint8_t LF = 0x0A;

// A stored state: Left, Width and the record.
constexpr std::size_t StoredStateSize = 4 + 4 + TStateRec::Size;

constexpr std::uint8_t Flag(std::uint8_t b) {
    return b != 0 ? 1 : 0;
}
constexpr std::int32_t Flag32(std::int32_t v) {
    return v != 0 ? 1 : 0;
}

// ---- Writing

void AppendI32(std::vector<std::uint8_t>& out, std::int32_t v) {
    const std::size_t at = out.size();
    out.resize(at + 4);
    PutI32(out.data() + at, v);
}

// One line of a text block. A line cannot hold CR, LF or NUL: the file would read back with its
// later fields shifted, so those bytes are left out; every other byte is written as it is.
void AppendLine(std::vector<std::uint8_t>& out, std::string_view line) {
    for (const char c : line) {
        const auto b = static_cast<std::uint8_t>(c);
        if (b != CR && b != LF && b != 0) {
            out.push_back(b);
        }
    }
    out.push_back(CR);
    out.push_back(LF);
}

// Bytes of a waveform record (at most: CR, LF and NUL of the name are left out).
std::size_t WformRecordSize(const TWform& wform) {
    std::size_t points = 0;
    for (int band = 0; band < BandCount; ++band) {
        points += wform.Band(band).ActPts().size();
    }
    return wform.Name.size() + 2 + 4 + wform.States().size() * StoredStateSize + BandCount * 4 +
           points * TActionPoint::Size;
}

// ---- Reading

std::string Describe(int rec) {
    return "waveform record " + std::to_string(rec) + " (bank " +
           std::to_string(rec / WformsPerBank) + ", waveform " +
           std::to_string(rec % WformsPerBank) + ")";
}

[[noreturn]] void Damaged(const std::string& what) {
    throw TTarvError("The project file is damaged: " + what);
}

// Reads the fields of a project file in order. It never looks past the end of the bytes, and
// every failure names the field and the byte offset at which it starts. Field descriptions are
// built only when something is wrong.
class TProjectReader {
public:
    explicit TProjectReader(std::span<const std::uint8_t> bytes) : Bytes_(bytes) {}

    std::size_t Pos() const { return Pos_; }
    std::size_t Left() const { return Bytes_.size() - Pos_; }

    template <class Desc> const std::uint8_t* Take(std::size_t n, Desc&& desc) {
        if (n > Left()) {
            Damaged("it ends early; " + desc() + " at byte offset " + std::to_string(Pos_) +
                    " needs " + std::to_string(n) + " bytes, only " + std::to_string(Left()) +
                    " are left.");
        }
        const std::uint8_t* p = Bytes_.data() + Pos_;
        Pos_ += n;
        return p;
    }

    template <class Desc> std::int32_t I32(Desc&& desc) { return GetI32(Take(4, desc)); }
    template <class Desc> std::uint8_t U8(Desc&& desc) { return *Take(1, desc); }

    template <class Desc> void Raw(std::span<std::uint8_t> out, Desc&& desc) {
        const std::uint8_t* p = Take(out.size(), desc);
        std::copy_n(p, out.size(), out.begin());
    }

    // A count of records of `recSize` bytes each that must follow in the rest of the file.
    template <class Desc> std::size_t Count(std::size_t recSize, Desc&& desc) {
        const std::size_t at = Pos_;
        const std::int32_t n = I32(desc);
        if (n < 0) {
            Damaged(desc() + " at byte offset " + std::to_string(at) + " is " + std::to_string(n) +
                    ", a negative count.");
        }
        if (static_cast<std::uint64_t>(n) * recSize > Left()) {
            Damaged(desc() + " at byte offset " + std::to_string(at) + " is " + std::to_string(n) +
                    ", more than the rest of the file can hold.");
        }
        return static_cast<std::size_t>(n);
    }

    // A text block of lines.size() lines, as existing files are read: the bytes from here on are
    // split into lines at CR LF, a lone CR or a lone LF, up to the first NUL; the block's lines
    // are the first ones so obtained, and the position moves on by each line's length plus 2.
    // Only the bytes up to the block's last line end are looked at.
    template <class Desc> void Text(std::span<std::string> lines, Desc&& desc) {
        const std::uint8_t* const end = Bytes_.data() + Bytes_.size();
        const std::uint8_t* p = Bytes_.data() + Pos_;
        std::size_t advance = 0;
        std::size_t got = 0;
        bool lastEnded = true; // the last line read has a line end
        while (got < lines.size()) {
            const std::uint8_t* const start = p;
            while (p != end && *p != CR && *p != LF && *p != 0) {
                ++p;
            }
            const bool lineEnd = p != end && *p != 0;
            if (!lineEnd && p == start) {
                break; // the text ends here (end of file or NUL): no further line
            }
            lines[got].assign(reinterpret_cast<const char*>(start),
                              static_cast<std::size_t>(p - start));
            advance += static_cast<std::size_t>(p - start) + 2;
            ++got;
            if (!lineEnd) {
                lastEnded = false;
                break; // a last line without a line end
            }
            if (*p++ == CR && p != end && *p == LF) {
                ++p;
            }
        }
        if (got < lines.size()) {
            Damaged(desc() + " at byte offset " + std::to_string(Pos_) + " holds " +
                    std::to_string(got) + " of its " + std::to_string(lines.size()) +
                    " text lines.");
        }
        // Each line counts two bytes for its line end; a last line without one, or lines ended by
        // a lone CR or LF, can take the position past the end.
        if (advance > Left()) {
            if (!lastEnded) {
                Damaged("it ends early; the last line of " + desc() + " at byte offset " +
                        std::to_string(Pos_) + " has no line end.");
            }
            Damaged("it ends early; the text lines of " + desc() + " at byte offset " +
                    std::to_string(Pos_) + " take " + std::to_string(advance) + " bytes, only " +
                    std::to_string(Left()) + " are left.");
        }
        Pos_ += advance;
    }

private:
    std::span<const std::uint8_t> Bytes_;
    std::size_t Pos_ = 0;
};

TConfigHeader ReadHeader(TProjectReader& r) {
    TConfigHeader h;
    r.Text(std::span(&h.SlaveLabel, 1), [] { return std::string("the slave label"); });
    h.ChipIndex = r.I32([] { return std::string("the chip index"); });
    h.IntClk = r.U8([] { return std::string("the internal-clock flag"); });
    h.IfClkOut = r.U8([] { return std::string("the clock-output flag"); });
    h.InvertIfClk = r.U8([] { return std::string("the invert-clock flag"); });
    h.ExtClk = r.U8([] { return std::string("the external-clock flag"); });
    h.InvertIfClkCopy = r.U8([] { return std::string("the repeated invert-clock flag"); });
    h.ClkFreqIdx = r.I32([] { return std::string("the clock frequency choice"); });
    h.ExtClkMHz = r.I32([] { return std::string("the external clock frequency"); });
    h.UseUpperBus = r.U8([] { return std::string("the upper-bus flag"); });
    r.Raw(h.AdrEnables, [] { return std::string("the ADR line enables"); });
    h.Rdy5IsTcx = r.I32([] { return std::string("the RDY5 TC flag"); });
    h.SyncRdy = r.I32([] { return std::string("the synchronous-RDY flag"); });
    r.Raw(h.RdyConfig, [] { return std::string("the RDY configuration"); });
    r.Text(h.RdyNames, [] { return std::string("the ready-input names"); });
    h.Tristatable = r.I32([] { return std::string("the tri-statable CTL flag"); });
    r.Raw(h.CtlConfig, [] { return std::string("the CTL configuration"); });
    r.Text(h.CtlNames, [] { return std::string("the CTL names"); });
    return h;
}

void ReadWform(TProjectReader& r, int rec, TStoredWform& wf) {
    r.Text(std::span(&wf.Name, 1), [rec] { return "the name of " + Describe(rec); });

    const std::size_t n =
        r.Count(StoredStateSize, [rec] { return "the state count of " + Describe(rec); });
    // The counts are checked against the bytes left, so the records are all there.
    wf.States.clear();
    wf.States.reserve(n);
    for (std::size_t k = 0; k < n; ++k) {
        TStoredState& s = wf.States.emplace_back();
        const std::uint8_t* p = r.Take(StoredStateSize, [rec, k] {
            return "state " + std::to_string(k) + " of " + Describe(rec);
        });
        s.Left = GetI32(p);
        s.Width = GetI32(p + 4);
        s.Rec = TStateRec::Decode(std::span(p + 8, TStateRec::Size));
    }

    for (int band = 0; band < BandCount; ++band) {
        const std::size_t m = r.Count(TActionPoint::Size, [rec, band] {
            return "the point count of band " + std::to_string(band) + " of " + Describe(rec);
        });
        std::vector<TActionPoint>& pts = wf.Bands[static_cast<std::size_t>(band)];
        pts.clear();
        pts.reserve(m);
        for (std::size_t i = 0; i < m; ++i) {
            const std::uint8_t* p = r.Take(TActionPoint::Size, [rec, band, i] {
                return "point " + std::to_string(i) + " of band " + std::to_string(band) + " of " +
                       Describe(rec);
            });
            pts.push_back(TActionPoint::Decode(std::span(p, TActionPoint::Size)));
        }
    }
}

void ReadBankSection(TProjectReader& r, TBankSection& s) {
    s.EnabledBanks = r.I32([] { return std::string("the enabled-bank count"); });
    s.CurrentBank = r.I32([] { return std::string("the current bank"); });
    s.ShowGrid = r.U8([] { return std::string("the show-grid flag"); });
    s.DebugOutput = r.U8([] { return std::string("the debug-output flag"); });
    for (std::size_t k = 0; k < s.WfSelect.size(); ++k) {
        s.WfSelect[k] = r.I32([k] { return "transaction map entry " + std::to_string(k); });
    }
    for (int rec = 0; rec < ProjectWformCount; ++rec) {
        ReadWform(r, rec, s.Wforms[static_cast<std::size_t>(rec)]);
    }
}

} // namespace

// ---- Writing

void WriteProjectHeader(std::vector<std::uint8_t>& out, const TConfigHeader& h) {
    // Bytes of lines the chip lacks are 0, whatever the header holds.
    const TChipType code = ChipCodeOfIndex(h.ChipIndex);
    const int adrLines = ChipLineCount(TSigGroup::Adr, code);
    const int rdyLines = ChipLineCount(TSigGroup::Rdy, code);
    const int ctlLines = ChipLineCount(TSigGroup::Ctl, code);

    AppendLine(out, h.SlaveLabel);
    AppendI32(out, h.ChipIndex);
    out.push_back(Flag(h.IntClk));
    out.push_back(Flag(h.IfClkOut));
    out.push_back(Flag(h.InvertIfClk));
    out.push_back(Flag(h.ExtClk));
    out.push_back(Flag(h.InvertIfClk)); // the invert-clock flag again
    AppendI32(out, h.ClkFreqIdx);
    AppendI32(out, h.ExtClkMHz);
    out.push_back(Flag(h.UseUpperBus));
    for (int i = 0; i < kMaxAdrLines; ++i) {
        out.push_back(i < adrLines ? Flag(h.AdrEnables[static_cast<std::size_t>(i)]) : 0);
    }
    AppendI32(out, Flag32(h.Rdy5IsTcx));
    AppendI32(out, Flag32(h.SyncRdy));
    for (int i = 0; i < kMaxRdyLines; ++i) {
        out.push_back(i < rdyLines ? Flag(h.RdyConfig[static_cast<std::size_t>(i)]) : 0);
    }
    out.push_back(1); // byte 6 is always 1
    out.push_back(Flag(h.RdyConfig[7]));
    for (const std::string& name : h.RdyNames) {
        AppendLine(out, name);
    }
    AppendI32(out, Flag32(h.Tristatable));
    for (int i = 0; i < kCtlConfigBytes; ++i) {
        const std::uint8_t b = h.CtlConfig[static_cast<std::size_t>(i)];
        out.push_back(
            i < ctlLines ? static_cast<std::uint8_t>(b & (kCtlEnabledBit | kCtlOpenDrainBit)) : 0);
    }
    for (const std::string& name : h.CtlNames) {
        AppendLine(out, name);
    }
}

void WriteBanks(std::vector<std::uint8_t>& out, const TWformBankMgr& banks,
                const TBankProps& props) {
    std::size_t need = 4 + 4 + 1 + 1 + WformsPerBank * 4;
    for (int bank = 0; bank < BankCount; ++bank) {
        for (int wf = 0; wf < WformsPerBank; ++wf) {
            need += WformRecordSize(banks.Wform(bank, wf));
        }
    }
    out.reserve(out.size() + need);

    AppendI32(out, banks.GetEnabledBanks());
    AppendI32(out, banks.GetCurrentBank());
    out.push_back(Flag(props.ShowGrid));
    out.push_back(Flag(props.DebugOutput));
    for (int kind = 0; kind < WformsPerBank; ++kind) {
        AppendI32(out, banks.GetWfSelect(kind));
    }
    for (int bank = 0; bank < BankCount; ++bank) {
        for (int wf = 0; wf < WformsPerBank; ++wf) {
            SaveWform(out, banks.Wform(bank, wf));
        }
    }
}

namespace {

// Writes the parts of a waveform that WalkStoredWform hands over as its record's bytes.
class TWformRecordWriter {
public:
    explicit TWformRecordWriter(std::vector<std::uint8_t>& out) : Out_(out) {}

    void Name(const std::string& name) { AppendLine(Out_, name); }
    void StateCount(std::size_t n) { AppendI32(Out_, static_cast<std::int32_t>(n)); }
    void State(const TStatePanel& panel) {
        AppendI32(Out_, panel.Left);
        AppendI32(Out_, panel.Width);
        panel.Rec.Encode(Grow(TStateRec::Size));
    }
    void BandCount(int /*band*/, std::size_t n) { AppendI32(Out_, static_cast<std::int32_t>(n)); }
    void Point(const TActionPoint& rec) { rec.Encode(Grow(TActionPoint::Size)); }

private:
    std::span<std::uint8_t> Grow(std::size_t n) {
        const std::size_t at = Out_.size();
        Out_.resize(at + n);
        return std::span(Out_.data() + at, n);
    }

    std::vector<std::uint8_t>& Out_;
};

} // namespace

void SaveWform(std::vector<std::uint8_t>& out, const TWform& wform) {
    const std::size_t need = WformRecordSize(wform);
    if (out.capacity() - out.size() < need) {
        out.reserve(std::max(out.size() + need, 2 * out.capacity()));
    }
    TWformRecordWriter writer(out);
    WalkStoredWform(wform, writer);
}

// ---- Reading

void ParseProjectFile(std::span<const std::uint8_t> bytes, TProjectData& data) {
    TProjectReader r(bytes);
    data.Header = ReadHeader(r);
    ReadBankSection(r, data.Banks);
}

TProjectData ParseProjectFile(std::span<const std::uint8_t> bytes) {
    TProjectData data;
    ParseProjectFile(bytes, data);
    return data;
}

void ApplyBanks(const TBankSection& section, TWformBankMgr& banks) {
    banks.ResetAll();
    banks.SetEnabledBanks(std::clamp(section.EnabledBanks, 1, BankCount));
    const std::int32_t current = section.CurrentBank;
    banks.RestoreCurrentBank(current >= 0 && current < BankCount ? current : 0);
    for (int kind = 0; kind < WformsPerBank; ++kind) {
        banks.SetWfSelect(kind, section.WfSelect[static_cast<std::size_t>(kind)] & 3);
    }
    for (int bank = 0; bank < BankCount; ++bank) {
        for (int wf = 0; wf < WformsPerBank; ++wf) {
            LoadWform(section.Wforms[static_cast<std::size_t>(bank * WformsPerBank + wf)],
                      banks.Wform(bank, wf));
        }
    }
}

namespace {

// Editor positions are a few hundred pixels. Stored positions far outside that are bounded, so
// that the arithmetic of the derivation and the compiler (differences, a cycle or a state offset
// added) cannot overflow on what a damaged file holds.
constexpr std::int32_t PositionBound = 1 << 20;

std::int32_t BoundedPosition(std::int32_t v) {
    return std::clamp(v, -PositionBound, PositionBound);
}

} // namespace

void LoadWform(const TStoredWform& stored, TWform& wform) {
    wform.Clear();
    wform.Name = stored.Name;
    for (const TStoredState& s : stored.States) {
        wform.AppendStatePanel(BoundedPosition(s.Left), BoundedPosition(s.Width), s.Rec);
    }
    for (const std::vector<TActionPoint>& group : stored.Bands) {
        for (TActionPoint rec : group) {
            rec.Left = BoundedPosition(rec.Left);
            rec.Top = BoundedPosition(rec.Top);
            rec.Width = BoundedPosition(rec.Width);
            rec.Height = BoundedPosition(rec.Height);
            wform.AddActPtFromRecord(rec);
        }
    }
}

} // namespace tarv
