#pragma once

// Where the elements of the block diagram lie, how each line kind is drawn, and what a hint or a
// click on an element means. Painting and hit-testing both read these values, so what is drawn
// is what answers the mouse. No toolkit types: the rules are tested headless.

#include "InterfaceConfig.h"
#include "PixelRect.h"

#include <array>
#include <cstdint>
#include <vector>

namespace tarv::blkdiag {

// The middle of a rectangle (integer halves).
constexpr int CentreX(const TRect& r) {
    return r.Left + r.Width / 2;
}
constexpr int CentreY(const TRect& r) {
    return r.Top + r.Height / 2;
}

// ---- Layout (view pixels) -------------------------------------------------------------------

// The drawing fits the Block Diagram page of the fixed 800 x 540 main window.
inline constexpr int kViewWidth = 800;
inline constexpr int kViewHeight = 470;

inline constexpr int kSlotHeight = 13;

// The chip block, the slave block as large as it, and between them the line area: the clock
// line, the busses and the three groups share its left edge and width.
inline constexpr TRect kChip{70, 4, 180, 456};
inline constexpr int kLineAreaX = kChip.Right();
inline constexpr int kLineAreaW = 300;
inline constexpr TRect kSlave{kLineAreaX + kLineAreaW, kChip.Top, kChip.Width, kChip.Height};

inline constexpr TRect kClockLine{kLineAreaX, 10, kLineAreaW, kSlotHeight};
inline constexpr int kClockLabelHeight = 17;
// The clock label sits over the clock line: internal clock 16 px right of the line's left end.
inline constexpr int kClockLabelInternalOffset = 16;
inline constexpr int kClockLabelY = CentreY(kClockLine) - kClockLabelHeight / 2;

inline constexpr int kBusHeight = 22;
inline constexpr TRect kLowerBus{kLineAreaX, 30, kLineAreaW, kBusHeight};
inline constexpr TRect kUpperBus{kLineAreaX, kLowerBus.Bottom() + 4, kLineAreaW, kBusHeight};
inline constexpr int kBusTextTop = 2;

// The three line groups of nine slots each, by group number (TSigGroup: ADR 0, CTL 1, RDY 2),
// drawn top to bottom ADR, RDY, CTL.
inline constexpr int kGroupHeight = kLineSlots * kSlotHeight;
inline constexpr int kGroupGap = 8;
inline constexpr int kAdrTop = kUpperBus.Bottom() + 8;
inline constexpr int kRdyTop = kAdrTop + kGroupHeight + kGroupGap;
inline constexpr int kCtlTop = kRdyTop + kGroupHeight + kGroupGap;
constexpr TRect GroupRect(TSigGroup group) {
    const int top = group == TSigGroup::Adr ? kAdrTop : group == TSigGroup::Rdy ? kRdyTop : kCtlTop;
    return {kLineAreaX, top, kLineAreaW, kGroupHeight};
}
constexpr TRect SlotRect(TSigGroup group, int slot) {
    const TRect g = GroupRect(group);
    return {g.Left, g.Top + slot * kSlotHeight, g.Width, kSlotHeight};
}

// Chip block: the part number and the package text on the navy body, the blue picture below.
inline constexpr TRect kPartNumberText{kChip.Left, kChip.Top + 6, kChip.Width, 16};
inline constexpr TRect kPackageText{kChip.Left, kPartNumberText.Bottom() + 2, kChip.Width, 16};
inline constexpr int kPictureMargin = 6;
inline constexpr TRect kChipPicture{kChip.Left + kPictureMargin, kPackageText.Bottom() + 6,
                                    kChip.Width - 2 * kPictureMargin,
                                    kChip.Bottom() - kPictureMargin - (kPackageText.Bottom() + 6)};
// The "ADR", "RDY" and "CTL" panels against the chip's right edge, 4 px above their group.
inline constexpr int kPanelW = 36;
inline constexpr int kPanelH = 18;
constexpr TRect PanelRect(TSigGroup group) {
    return {kChip.Right() - kPanelW, GroupRect(group).Top - 4, kPanelW, kPanelH};
}
// The FIFO-flag and internal-ready labels, right-aligned beside the RDY group's unused slots.
inline constexpr int kFlagLabelW = 120;
inline constexpr int kFlagLabelH = 16;
inline constexpr TRect kFifoFlagLabel{kChip.Right() - 4 - kFlagLabelW,
                                      kRdyTop + kMaxRdyLines* kSlotHeight + 2, kFlagLabelW,
                                      kFlagLabelH};
inline constexpr TRect kIntReadyLabel{kFifoFlagLabel.Left, kFifoFlagLabel.Bottom() + 2, kFlagLabelW,
                                      kFlagLabelH};

// Slave block: the title at the top, the pin labels beside the RDY and CTL slots.
inline constexpr TRect kSlaveTitle{kSlave.Left, kSlave.Top + 8, kSlave.Width, 20};
inline constexpr int kPinLabelInset = 4;
// Room for the longest RDY name (8 characters) in the widest letter.
inline constexpr int kPinLabelW = 96;
constexpr TRect PinLabelRect(TSigGroup group, int pin) {
    const TRect slot = SlotRect(group, pin);
    return {kSlave.Left + kPinLabelInset, slot.Top, kPinLabelW, kSlotHeight};
}
inline constexpr int kSlavePins = 6;

inline constexpr int kLabelPixelSize = 11;
inline constexpr int kTitlePixelSize = 14;
// A title too wide for the slave block at its size is drawn smaller, down to this size, so that
// it shows whole with this much room at each side.
inline constexpr int kMinTitlePixelSize = 7;
inline constexpr int kTitleInset = 4;

// ---- Colours (RGB) --------------------------------------------------------------------------

struct TRgb {
    std::uint8_t R = 0;
    std::uint8_t G = 0;
    std::uint8_t B = 0;
    bool operator==(const TRgb&) const = default;
};
inline constexpr TRgb kNavy{0, 0, 128};
inline constexpr TRgb kBlue{0, 0, 255};
inline constexpr TRgb kWhite{255, 255, 255};
inline constexpr TRgb kBlack{0, 0, 0};
inline constexpr TRgb kGrey{128, 128, 128};
inline constexpr TRgb kSilver{192, 192, 192};
inline constexpr TRgb kMaroon{128, 0, 0};
inline constexpr TRgb kGreen{0, 128, 0};
inline constexpr TRgb kPurple{128, 0, 128};
inline constexpr TRgb kRed{255, 0, 0};

// ---- Lines ----------------------------------------------------------------------------------

enum TLineKind : int {
    ltBlank = 1,
    ltDisabled = 2,
    ltRdy = 3,
    ltCtl = 4,
    ltAdr = 5,
    ltBoth = 6,
    ltIntClk = 7,
    ltExtClk = 8,
};

enum class TArrowDir { Left, Right };

// A filled grey triangle with a black outline: pointing left its corners are (x+10, y-5) and
// (x+10, y+5), pointing right (x-10, y-5) and (x-10, y+5).
struct TArrow {
    int TipX = 0;
    int TipY = 0;
    TArrowDir Dir = TArrowDir::Left;
    // The three corners, tip first.
    std::array<std::array<int, 2>, 3> Corners() const;
    bool operator==(const TArrow&) const = default;
};
inline constexpr int kArrowLength = 10;
inline constexpr int kArrowHalfWidth = 5;
inline constexpr TRgb kArrowFill = kGrey;
inline constexpr TRgb kArrowOutline = kBlack;

// What DrawLine draws in one slot, in the slot's own pixels (0,0 its top left).
struct TLineShape {
    bool Drawn = false; // false: the slot only shows the background
    TRgb Colour;
    int PenWidth = 0;
    int Y = 0; // the line runs from (0, Y) to (EndX, Y)
    int EndX = 0;
    std::vector<TArrow> Arrows;
};
// The shape of line `kind` in a slot `slotW` x `slotH`; `ifClkOut` decides the internal clock's
// length and arrowhead.
TLineShape LineShapeOf(int kind, int slotW, int slotH, bool ifClkOut);

// The kind a slot of `group` is drawn with: its group's kind for an enabled line, ltDisabled for
// a disabled one, ltBlank beyond the group's count.
int SlotKind(TSigGroup group, const TLineStates& states, int slot);

// ---- Busses ---------------------------------------------------------------------------------

enum TBusKind : int { bkHidden = 1, bkLower = 2, bkUpper = 3 };

struct TBusLook {
    bool Shown = false;
    const char* Text = "";
    TRgb Bar;
    TRgb TextColour = kSilver;
};
TBusLook BusLookOf(int kind, bool inUse);

// ---- What the diagram shows, and what the mouse finds on it -----------------------------------

// The parts of the drawing that depend on the configuration and on the window.
struct TBlkDiagState {
    bool ChipShown = false;
    std::array<TLineStates, 3> Groups; // by TSigGroup
    bool UpperBusPresent = true;
    bool UseUpperBus = true;
    std::array<bool, kSlavePins> RdyPinShown{};
    std::array<bool, kSlavePins> CtlPinShown{};
    TRect ClockLabel;
};

// The clock label's place for a label `labelW` wide: 16 px into the clock line for the internal
// clock, two label widths for the external one.
TRect ClockLabelRect(bool internalClock, int labelW);

// The state of the drawing for `config`; the clock label as ClockLabelRect gives it.
TBlkDiagState DiagramStateOf(const TInterfaceConfig& config, bool chipShown, bool internalClock,
                             int clockLabelW);

enum class TBlkDiagElement {
    None,
    ChipBlock,
    AdrPanel,
    RdyPanel,
    CtlPanel,
    FifoFlagLabel,
    IntReadyLabel,
    ClockLine,
    ClockLabel,
    LowerBus,
    UpperBus,
    AdrLines,
    RdyLines,
    CtlLines,
    SlaveBlock,
    SlaveRdyPin,
    SlaveCtlPin,
};

// The element under (x, y); the topmost one where elements overlap (the clock label over its
// line, the panels and labels over the chip, the pin labels over the slave).
TBlkDiagElement HitTest(const TBlkDiagState& state, int x, int y);

// What the main window runs for a click.
enum class TBlkDiagCommand {
    None,
    Chip,
    Clock,
    AdrLines,
    RdyLines,
    CtlLines,
    SlaveLabel,
    UpperBus
};

struct TElementAction {
    const char* Hint = ""; // empty: no hint
    TBlkDiagCommand Left = TBlkDiagCommand::None;
    TBlkDiagCommand Right = TBlkDiagCommand::None;
};
const TElementAction& ActionOf(TBlkDiagElement element);

} // namespace tarv::blkdiag
