/*
 * Turns an interface configuration into drawable shapes for the block diagram and maps a point on
 * it to an element and its commands. DiagramStateOf copies what the diagram needs from the
 * configuration into a state, HitTest resolves a point against that state, and ActionOf looks up
 * the hint and commands of the element found. SlotKind picks the kind of a line slot, which
 * LineShapeOf turns into colour, length and arrowheads. The functions work from their arguments
 * and constants alone, so a changed configuration needs a fresh state before hit tests reflect it.
 */
#include "BlkDiagGeometry.h"

namespace tarv::blkdiag {

// The tip comes first, then the two base corners, which lie kArrowLength behind it and
// kArrowHalfWidth above and below. A left arrow has its base at larger x; every other direction is
// treated as right.
std::array<std::array<int, 2>, 3> TArrow::Corners() const {
    const int back = Dir == TArrowDir::Left ? TipX + kArrowLength : TipX - kArrowLength;
    return {{{TipX, TipY}, {back, TipY - kArrowHalfWidth}, {back, TipY + kArrowHalfWidth}}};
}

// Coordinates are relative to the slot, with x = 0 at its left edge. A blank kind returns the
// default shape before Drawn is set. An unknown kind is still drawn, in grey at width 2 and
// without arrowheads, while a disabled line is grey at width 1.
TLineShape LineShapeOf(int kind, int slotW, int slotH, bool ifClkOut) {
    TLineShape shape;
    if (kind == ltBlank) {
        return shape;
    }
    shape.Drawn = true;
    shape.PenWidth = kind == ltDisabled ? 1 : 2;
    int w = slotW;
    switch (kind) {
    case ltDisabled:
        shape.Colour = kGrey;
        break;
    case ltRdy:
        shape.Colour = kMaroon;
        break;
    case ltCtl:
        shape.Colour = kGreen;
        break;
    case ltAdr:
        shape.Colour = kBlue;
        break;
    case ltBoth:
        shape.Colour = kBlack;
        break;
    case ltIntClk:
        shape.Colour = kPurple;
        // With slotW 40 the line ends at 30 when the clock is driven out and at 20 when it is not.
        // The arrowhead below depends on the same flag, so length and arrowhead must change
        // together.
        w = ifClkOut ? slotW * 3 / 4 : slotW / 2;
        break;
    case ltExtClk:
        shape.Colour = kRed;
        w = slotW * 3 / 4;
        break;
    default:
        shape.Colour = kGrey;
        break;
    }
    shape.Y = slotH / 2;
    shape.EndX = w;
    switch (kind) {
    case ltRdy:
        shape.Arrows.push_back({0, shape.Y, TArrowDir::Left});
        break;
    case ltCtl:
    case ltAdr:
        // The tip sits at the line's end, so w must be final before this second switch runs.
        shape.Arrows.push_back({w, shape.Y, TArrowDir::Right});
        break;
    case ltBoth:
        shape.Arrows.push_back({0, shape.Y, TArrowDir::Left});
        shape.Arrows.push_back({w, shape.Y, TArrowDir::Right});
        break;
    case ltIntClk:
        if (ifClkOut) {
            shape.Arrows.push_back({w, shape.Y, TArrowDir::Right});
        }
        break;
    case ltExtClk:
        // This tip is at fixed coordinates and does not follow slotW or slotH as the other arrows
        // do.
        shape.Arrows.push_back({34, 6, TArrowDir::Left});
        break;
    default:
        break;
    }
    return shape;
}

// Being disabled takes precedence over the group, so a disabled line looks the same in all three
// groups. The result is never a clock kind, so ifClkOut has no effect when it is passed on to
// LineShapeOf.
int SlotKind(TSigGroup group, const TLineStates& states, int slot) {
    // Must precede the Enabled lookup: the kLineSlots bound keeps the index inside the array even
    // if Count were larger.
    if (slot < 0 || slot >= states.Count || slot >= kLineSlots) {
        return ltBlank;
    }
    if (!states.Enabled[static_cast<std::size_t>(slot)]) {
        return ltDisabled;
    }
    switch (group) {
    case TSigGroup::Adr:
        return ltAdr;
    case TSigGroup::Ctl:
        return ltCtl;
    case TSigGroup::Rdy:
        return ltRdy;
    }
    return ltBlank;
}

// The order of the tests matters: hidden wins over everything, and the unused look is chosen
// before the kind is examined. That look carries the upper bus caption, so inUse has meaning only
// for the upper bus and should be true for the lower one.
TBusLook BusLookOf(int kind, bool inUse) {
    if (kind == bkHidden) {
        return {};
    }
    if (!inUse) {
        return {true, "Data [15:8]", kGrey, kSilver};
    }
    if (kind == bkLower) {
        return {true, "Data [7:0]", kBlack, kSilver};
    }
    if (kind == bkUpper) {
        return {true, "Data [15:8]", kBlack, kSilver};
    }
    return {true, "Unknown Bus", kPurple, kSilver};
}

TRect ClockLabelRect(bool internalClock, int labelW) {
    // The external offset grows with the label: a width of 30 puts it 60 to the right of the clock
    // line's left edge, while the internal offset is fixed.
    const int offset = internalClock ? kClockLabelInternalOffset : 2 * labelW;
    return {kClockLine.Left + offset, kClockLabelY, labelW, kClockLabelHeight};
}

// The clock source comes from internalClock, not from config, so the caller must keep the two in
// step. The label width is also supplied by the caller, because the label's hit area depends on
// it.
TBlkDiagState DiagramStateOf(const TInterfaceConfig& config, bool chipShown, bool internalClock,
                             int clockLabelW) {
    TBlkDiagState state;
    state.ChipShown = chipShown;
    for (const TSigGroup group : {TSigGroup::Adr, TSigGroup::Ctl, TSigGroup::Rdy}) {
        // The group's numeric value is its index in Groups, here and in HitTest.
        state.Groups[static_cast<std::size_t>(group)] = config.LineStates(group);
    }
    state.UpperBusPresent = config.IsUpperBusPresent();
    state.UseUpperBus = config.UseUpperBus();
    // These references point into state.Groups, so the loop above must have filled it first.
    const TLineStates& rdy = state.Groups[static_cast<std::size_t>(TSigGroup::Rdy)];
    const TLineStates& ctl = state.Groups[static_cast<std::size_t>(TSigGroup::Ctl)];
    for (int pin = 0; pin < kSlavePins; ++pin) {
        const auto i = static_cast<std::size_t>(pin);
        // A slave pin is shown only for a line that exists and is enabled; Enabled has meaning
        // only below Count.
        state.RdyPinShown[i] = pin < rdy.Count && rdy.Enabled[i];
        state.CtlPinShown[i] = pin < ctl.Count && ctl.Enabled[i];
    }
    state.ClockLabel = ClockLabelRect(internalClock, clockLabelW);
    return state;
}

// The first match wins, so inner areas are tested before the block that encloses them. Parts that
// are not shown are skipped, and the point falls through to whatever is tested later.
TBlkDiagElement HitTest(const TBlkDiagState& state, int x, int y) {
    using E = TBlkDiagElement;
    if (state.ChipShown && kChip.Contains(x, y)) {
        if (PanelRect(TSigGroup::Adr).Contains(x, y)) {
            return E::AdrPanel;
        }
        if (PanelRect(TSigGroup::Rdy).Contains(x, y)) {
            return E::RdyPanel;
        }
        if (PanelRect(TSigGroup::Ctl).Contains(x, y)) {
            return E::CtlPanel;
        }
        if (kFifoFlagLabel.Contains(x, y)) {
            return E::FifoFlagLabel;
        }
        if (kIntReadyLabel.Contains(x, y)) {
            return E::IntReadyLabel;
        }
        // Reached only after the panels and labels have missed; testing the block earlier would
        // hide them.
        return E::ChipBlock;
    }
    if (state.ClockLabel.Contains(x, y)) {
        return E::ClockLabel;
    }
    if (kClockLine.Contains(x, y)) {
        return E::ClockLine;
    }
    if (kLowerBus.Contains(x, y)) {
        return E::LowerBus;
    }
    if (state.UpperBusPresent && kUpperBus.Contains(x, y)) {
        return E::UpperBus;
    }
    const std::pair<TSigGroup, E> groups[] = {{TSigGroup::Adr, E::AdrLines},
                                              {TSigGroup::Rdy, E::RdyLines},
                                              {TSigGroup::Ctl, E::CtlLines}};
    for (const auto& [group, element] : groups) {
        // A group without lines takes no hits, whereas one whose lines are all disabled still
        // does, so they can be enabled again from the diagram.
        if (state.Groups[static_cast<std::size_t>(group)].Count > 0 &&
            GroupRect(group).Contains(x, y)) {
            return element;
        }
    }
    if (kSlave.Contains(x, y)) {
        for (int pin = 0; pin < kSlavePins; ++pin) {
            const auto i = static_cast<std::size_t>(pin);
            // The pin of a missing or disabled line is passed over, and the point then counts as
            // the slave block.
            if (state.RdyPinShown[i] && PinLabelRect(TSigGroup::Rdy, pin).Contains(x, y)) {
                return E::SlaveRdyPin;
            }
            if (state.CtlPinShown[i] && PinLabelRect(TSigGroup::Ctl, pin).Contains(x, y)) {
                return E::SlaveCtlPin;
            }
        }
        return E::SlaveBlock;
    }
    return E::None;
}

// The returned reference stays valid because the entries are static. The last command of an entry
// is the one its right-click hint describes; line groups, the clock line and the FIFO-flag label
// carry the same command in the other position too.
const TElementAction& ActionOf(TBlkDiagElement element) {
    using C = TBlkDiagCommand;
    static constexpr const char* kChipHint = "Right-click to select chip";
    static constexpr const char* kAdrHint = "Right-click to select ADR lines";
    static constexpr const char* kRdyHint = "Right-click to configure RDY lines";
    static constexpr const char* kCtlHint = "Right-click to configure CTL lines";
    static constexpr const char* kClockHint = "Right-click to configure clock";
    static constexpr TElementAction kNone{};
    static constexpr TElementAction kChipBlock{kChipHint, C::None, C::Chip};
    static constexpr TElementAction kAdrRight{kAdrHint, C::None, C::AdrLines};
    static constexpr TElementAction kAdrBoth{kAdrHint, C::AdrLines, C::AdrLines};
    static constexpr TElementAction kRdyRight{kRdyHint, C::None, C::RdyLines};
    static constexpr TElementAction kRdyBoth{kRdyHint, C::RdyLines, C::RdyLines};
    static constexpr TElementAction kCtlRight{kCtlHint, C::None, C::CtlLines};
    static constexpr TElementAction kCtlBoth{kCtlHint, C::CtlLines, C::CtlLines};
    static constexpr TElementAction kClockRight{kClockHint, C::None, C::Clock};
    static constexpr TElementAction kClockBoth{kClockHint, C::Clock, C::Clock};
    static constexpr TElementAction kUpperBus{"Right-click to enable/disable", C::None,
                                              C::UpperBus};
    static constexpr TElementAction kSlave{"Right-click to set Slave label", C::None,
                                           C::SlaveLabel};
    switch (element) {
    case TBlkDiagElement::ChipBlock:
        return kChipBlock;
    case TBlkDiagElement::AdrPanel:
        return kAdrRight;
    case TBlkDiagElement::AdrLines:
        return kAdrBoth;
    case TBlkDiagElement::RdyPanel:
    case TBlkDiagElement::IntReadyLabel:
    case TBlkDiagElement::SlaveRdyPin:
        return kRdyRight;
    case TBlkDiagElement::FifoFlagLabel:
    case TBlkDiagElement::RdyLines:
        return kRdyBoth;
    case TBlkDiagElement::CtlPanel:
    case TBlkDiagElement::SlaveCtlPin:
        return kCtlRight;
    case TBlkDiagElement::CtlLines:
        return kCtlBoth;
    case TBlkDiagElement::ClockLabel:
        return kClockRight;
    case TBlkDiagElement::ClockLine:
        return kClockBoth;
    case TBlkDiagElement::UpperBus:
        return kUpperBus;
    case TBlkDiagElement::SlaveBlock:
        return kSlave;
    // Both have no hint and no command; breaking out also gives a value outside the enumeration
    // the same empty entry.
    case TBlkDiagElement::None:
    case TBlkDiagElement::LowerBus:
        break;
    }
    return kNone;
}

} // namespace tarv::blkdiag
