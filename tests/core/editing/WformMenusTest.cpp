/*
 * Tests the right-click menus of a waveform in three stages: the fixed layout of each menu kind,
 * the state its items take when opened on a point or band row, and the effect of running one item.
 * A test builds a TWform, adds points by band and column, and calls DeriveStates before it opens
 * menus, because item state depends on where the IDLE position falls. RunMenuItem on a bare
 * waveform sets values itself but returns deletes and edits as a TMenuOutcome for the caller. The
 * later suite passes a TWformEditSession instead, where the same items run the delete or name the
 * point for the dialog, and a TEditOutcome reports what changed.
 */
#include "WformMenus.h"
#include "ModelTestUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarv {
namespace {

using test::AddPt;
using test::Show;
using Id = TMenuItemId;

constexpr int Ctrl0 = FirstCtrlBand;
// The first flag offers the RYN2 data items and the second offers Tri-State on control points.
// Both constants leave the second off, so tests that need Tri-State pass their own flags.
constexpr TMenuFlags Ryn2Flags{true, false};
constexpr TMenuFlags RynFlags{false, false};

// "caption|hint|group" per item, "-" for a separator.
std::vector<std::string> Describe(std::span<const TMenuItem> items) {
    // Visible, Checked and Enabled are left out on purpose, so the result depends on the static
    // layout alone and needs no waveform.
    std::vector<std::string> out;
    for (const TMenuItem& item : items) {
        if (item.IsSeparator()) {
            out.push_back("-");
            continue;
        }
        out.push_back(std::string(item.Caption) + "|" + std::string(item.Hint) + "|" +
                      std::to_string(item.RadioGroup));
    }
    return out;
}

// The ids of the items a menu shows, with their state: "+" checked, "~" disabled.
std::vector<std::string> Shown(const TWformMenu& menu) {
    // Hidden items drop out entirely while disabled ones stay with a mark, so one comparison
    // covers both. The marks come in a fixed order: an item both checked and disabled reads
    // "+~Same Data".
    std::vector<std::string> out;
    for (const TMenuItem& item : menu.Items()) {
        if (!item.Visible || item.IsSeparator()) {
            continue;
        }
        out.push_back(std::string(item.Checked ? "+" : "") + (item.Enabled ? "" : "~") +
                      std::string(item.Caption));
    }
    return out;
}

// Captions are compared exactly, including the trailing space in "Next FIFO Data " and the "&"
// shortcut marks. The data menu has two radio groups, 1 for activation and 2 for the kind of data,
// so one item of each can be checked together. Group 0 marks items outside any radio group.
TEST(WformMenus, LayoutsHaveTheCaptionsSeparatorsHintsAndGroups) {
    using V = std::vector<std::string>;
    EXPECT_EQ(Describe(MenuLayout(TMenuKind::Data)),
              (V{"Activate Data||1", "De-activate Data||1", "-", "Same Data||2",
                 "Next FIFO Data ||2", "SGLDATAH/L|Single Data Transaction|2",
                 "UDMA_CRCH/L|CRC Data Transaction|2", "-", "Delete||0"}));
    EXPECT_EQ(Describe(MenuLayout(TMenuKind::Ctrl)),
              (V{"High (1)||1", "Low (0)||1", "Tri-State (z)||1", "-", "&Delete||0"}));
    EXPECT_EQ(Describe(MenuLayout(TMenuKind::Addr)), (V{"Delete||0"}));
    EXPECT_EQ(Describe(MenuLayout(TMenuKind::Status)), (V{"&Edit...||0", "-", "&Delete||0"}));
}

TEST(WformMenus, DataMenuChecksTheCodeAndOffersCodes5To8OnlyForRyn2) {
    struct Case {
        std::uint8_t Code;
        bool Ryn2;
        std::vector<std::string> Shown;
    };
    // A data code packs both radio choices. Odd codes are Activate and even ones De-activate,
    // while the pairs 1-2, 3-4, 5-6 and 7-8 select Same, Next FIFO, SGLDATAH/L and UDMA_CRCH/L.
    // Code 4, for example, checks De-activate and Next FIFO Data.
    const Case cases[] = {
        {1,
         true,
         {"+Activate Data", "De-activate Data", "+Same Data", "Next FIFO Data ", "SGLDATAH/L",
          "UDMA_CRCH/L", "Delete"}},
        {4,
         true,
         {"Activate Data", "+De-activate Data", "Same Data", "+Next FIFO Data ", "SGLDATAH/L",
          "UDMA_CRCH/L", "Delete"}},
        {5,
         true,
         {"+Activate Data", "De-activate Data", "Same Data", "Next FIFO Data ", "+SGLDATAH/L",
          "UDMA_CRCH/L", "Delete"}},
        {8,
         true,
         {"Activate Data", "+De-activate Data", "Same Data", "Next FIFO Data ", "SGLDATAH/L",
          "+UDMA_CRCH/L", "Delete"}},
        {2,
         false,
         {"Activate Data", "+De-activate Data", "+Same Data", "Next FIFO Data ", "Delete"}},
        {3,
         false,
         {"+Activate Data", "De-activate Data", "Same Data", "+Next FIFO Data ", "Delete"}},
        // A RYN2 code left on a point after a change to a RYN chip: checked but not shown.
        {6,
         false,
         {"Activate Data", "+De-activate Data", "Same Data", "Next FIFO Data ", "Delete"}},
    };
    for (const Case& c : cases) {
        // A new waveform per case keeps the points of one case from moving the IDLE position of
        // the next.
        TWform wf;
        Show(wf);
        TActPt* pt = AddPt(wf, DataBand, 2, c.Code);
        AddPt(wf, Ctrl0, 5); // keeps the data point off the IDLE position
        wf.DeriveStates();
        const auto menu = OpenActPtMenu(wf, *pt, {c.Ryn2, false});
        // The menu is an optional result, so it has to be asserted before the dereferences below;
        // a failure ends the test here.
        ASSERT_TRUE(menu);
        EXPECT_EQ(menu->Kind, TMenuKind::Data);
        EXPECT_EQ(menu->Target, pt);
        EXPECT_EQ(Shown(*menu), c.Shown) << "code " << int(c.Code) << " ryn2 " << c.Ryn2;
    }
}

// At IDLE the second radio group is disabled rather than hidden, and its check mark stays. Code 1
// therefore still shows "+~Same Data" although that choice cannot be changed there.
TEST(WformMenus, DataPointAtIdleOffersOnlyActivateAndDeactivate) {
    TWform wf;
    Show(wf);
    TActPt* pt = AddPt(wf, DataBand, 4, 1);
    wf.DeriveStates();
    // The data point is the right-most one in the waveform, which puts it at IDLE. The assertion
    // guards that setup, since the expected list below would be wrong for any other position.
    ASSERT_TRUE(wf.AtIdle(*pt));
    const auto menu = OpenActPtMenu(wf, *pt, Ryn2Flags);
    EXPECT_EQ(Shown(*menu), (std::vector<std::string>{"+Activate Data", "De-activate Data",
                                                      "+~Same Data", "~Next FIFO Data ",
                                                      "~SGLDATAH/L", "~UDMA_CRCH/L", "Delete"}));

    // The band row's menu acts on the same point and follows the same rule, without Delete.
    const auto row = OpenBandRowMenu(wf, DataBand, 300, Ryn2Flags);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->Target, pt);
    EXPECT_EQ(Shown(*row),
              (std::vector<std::string>{"+Activate Data", "De-activate Data", "+~Same Data",
                                        "~Next FIFO Data ", "~SGLDATAH/L", "~UDMA_CRCH/L"}));
}

TEST(WformMenus, DeleteIsOfferedOnlyOnAPointRightOfColumn0) {
    TWform wf;
    Show(wf);
    TActPt* data0 = wf.Band(DataBand).ActPts()[0].get();
    TActPt* ctrl0 = wf.Band(Ctrl0).ActPts()[0].get();
    TActPt* data3 = AddPt(wf, DataBand, 3, 1);
    TActPt* ctrl3 = AddPt(wf, Ctrl0, 3, CtlLevels::High);
    // A point further right, in another band, takes the IDLE position, so the points in column 3
    // are ordinary ones.
    AddPt(wf, Ctrl0 + 1, 6);
    wf.DeriveStates();

    struct Case {
        TActPt* Pt;
        Id Delete;
    };
    // Each band is tried at column 0 and at column 3, so visibility is shown to follow the
    // position and not the band or the value.
    for (const Case& c : {Case{data0, Id::DataDelete}, Case{ctrl0, Id::CtrlDelete},
                          Case{data3, Id::DataDelete}, Case{ctrl3, Id::CtrlDelete}}) {
        // The comparison is strict: a point exactly at ApLeft(0) does not count as right of column
        // 0, which makes this false for data0 and ctrl0 and true for the other two.
        const bool right = c.Pt->Left > ApLeft(0);
        EXPECT_EQ(OpenActPtMenu(wf, *c.Pt, Ryn2Flags)->Item(c.Delete)->Visible, right);
        // On the band row, just right of the point: the point is the target, but no Delete.
        const auto row = OpenBandRowMenu(wf, c.Pt->BandIndex(), c.Pt->Left + 20, Ryn2Flags);
        ASSERT_EQ(row->Target, c.Pt);
        EXPECT_FALSE(row->Item(c.Delete)->Visible);
    }
    // Address and decision points may always be deleted from their menus.
    TActPt* addr0 = AddPt(wf, AddrBand, 0);
    TActPt* dec0 = AddPt(wf, StatusBand, 0);
    EXPECT_TRUE(OpenActPtMenu(wf, *addr0, Ryn2Flags)->Item(Id::AddrDelete)->Visible);
    EXPECT_TRUE(OpenActPtMenu(wf, *dec0, Ryn2Flags)->Item(Id::StatusDelete)->Visible);
}

TEST(WformMenus, ControlMenuChecksTheLevelAndOffersTriStateOnlyWhenTristatable) {
    struct Case {
        std::uint8_t Level;
        bool Tristatable;
        std::vector<std::string> Shown;
    };
    // An unlisted level such as 9 checks nothing. TriState on a point that is not tristatable also
    // shows no check, because the item that would carry it is hidden.
    const Case cases[] = {
        {CtlLevels::High, false, {"+High (1)", "Low (0)", "&Delete"}},
        {CtlLevels::Low, false, {"High (1)", "+Low (0)", "&Delete"}},
        {CtlLevels::TriState, false, {"High (1)", "Low (0)", "&Delete"}},
        {CtlLevels::High, true, {"+High (1)", "Low (0)", "Tri-State (z)", "&Delete"}},
        {CtlLevels::TriState, true, {"High (1)", "Low (0)", "+Tri-State (z)", "&Delete"}},
        {9, true, {"High (1)", "Low (0)", "Tri-State (z)", "&Delete"}},
    };
    for (const Case& c : cases) {
        TWform wf;
        Show(wf);
        TActPt* pt = AddPt(wf, Ctrl0 + 2, 4, c.Level);
        wf.DeriveStates();
        const auto menu = OpenActPtMenu(wf, *pt, {true, c.Tristatable});
        EXPECT_EQ(menu->Kind, TMenuKind::Ctrl);
        EXPECT_EQ(Shown(*menu), c.Shown) << "level " << int(c.Level);
    }
}

TEST(WformMenus, BandRowTargetIsTheRightMostPointLeftOfTheClick) {
    TWform wf;
    Show(wf);
    // Added out of horizontal order: the rule goes by Left, not by list order.
    TActPt* c7 = AddPt(wf, DataBand, 7, 1);
    TActPt* c3 = AddPt(wf, DataBand, 3, 1);
    // Index 0 is the point that was in the band before the two additions, the one at column 0.
    TActPt* c0 = wf.Band(DataBand).ActPts()[0].get();
    wf.DeriveStates();

    struct Case {
        int RightClickX;
        TActPt* Target;
    };
    // The two fallbacks differ. A click left of column 0 wraps to the right-most point, while a
    // click exactly on column 0, which also has no point to its left, takes the first one. Moving
    // the click from ApLeft(0) - 1 to ApLeft(0) thus switches the target from c7 to c0.
    const Case cases[] = {
        {ApLeft(0) - 1, c7},  // left of column 0: the band's right-most point
        {ApLeft(0) - 70, c7}, //
        {ApLeft(0), c0},      // no point left of it: the band's first point
        {ApLeft(0) + 1, c0},  //
        {ApLeft(3), c0},      // a point exactly at the click is not left of it
        {ApLeft(3) + 1, c3},  //
        {ApLeft(5), c3},      // between two points: the left one
        {ApLeft(19), c7},     // right of every point
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BandRowMenuTarget(wf.Band(DataBand), c.RightClickX), c.Target)
            << "x " << c.RightClickX;
    }

    // The same rule on a control row; Addr and Status rows have no menu, an empty band none.
    TActPt* ctl = AddPt(wf, Ctrl0, 2, CtlLevels::High);
    EXPECT_EQ(OpenBandRowMenu(wf, Ctrl0, ApLeft(4), Ryn2Flags)->Target, ctl);
    // These rows are given points left of the click, so the missing menu comes from the kind of
    // band and not from a lack of targets.
    AddPt(wf, AddrBand, 2);
    AddPt(wf, StatusBand, 4);
    EXPECT_FALSE(OpenBandRowMenu(wf, AddrBand, ApLeft(5), Ryn2Flags));
    EXPECT_FALSE(OpenBandRowMenu(wf, StatusBand, ApLeft(5), Ryn2Flags));
    // Without Show the waveform has no points in its bands, not even at column 0, so both the wrap
    // to the right-most point and the first-point fallback must end in null.
    TWform empty;
    EXPECT_FALSE(OpenBandRowMenu(empty, Ctrl0, ApLeft(5), Ryn2Flags));
    EXPECT_EQ(BandRowMenuTarget(empty.Band(DataBand), ApLeft(0) - 1), nullptr);
}

// An item replaces its own half of the code and keeps the other. Code 6 is De-activate with
// SGLDATAH/L, so Activate gives 5; code 2 is De-activate with Same Data, so NextFifoData gives 4.
TEST(WformMenus, DataItemsSetTheCodeOfBothGroups) {
    struct Case {
        std::uint8_t Code;
        Id Item;
        std::uint8_t Expected;
    };
    // Codes outside 1 to 8 still give a valid result. Activate on 9 falls back to Same Data and
    // yields 1, and CrcData on 0 yields the De-activate variant, 8.
    const Case cases[] = {
        {2, Id::Activate, 1},     {1, Id::Deactivate, 2}, {2, Id::NextFifoData, 4},
        {3, Id::Deactivate, 4},   {4, Id::Activate, 3},   {1, Id::SglData, 5},
        {6, Id::Activate, 5},     {5, Id::CrcData, 7},    {8, Id::SameData, 2},
        {7, Id::NextFifoData, 3}, {1, Id::SameData, 1},   {9, Id::Activate, 1},
        {0, Id::CrcData, 8},      {2, Id::Deactivate, 2},
    };
    for (const Case& c : cases) {
        TWform wf;
        Show(wf);
        TActPt* pt = AddPt(wf, DataBand, 2, c.Code);
        // Without this later point the data point would sit at IDLE, where the items of the second
        // group are disabled and running them would leave the code as it was.
        AddPt(wf, Ctrl0, 5);
        wf.DeriveStates();
        const auto menu = OpenActPtMenu(wf, *pt, Ryn2Flags);
        const TMenuOutcome out = RunMenuItem(wf, *menu, c.Item);
        EXPECT_EQ(pt->AsData()->DataCode, c.Expected) << "code " << int(c.Code);
        EXPECT_EQ(out.Action, TMenuAction::SetValue);
        // Choosing the value already set, as with SameData on code 1, still reports SetValue and a
        // band to redraw; ValueChanged alone tells the caller that the model stayed the same.
        EXPECT_EQ(out.ValueChanged, c.Code != c.Expected);
        EXPECT_EQ(out.RedrawBand, DataBand);
        EXPECT_EQ(out.Target, pt);
    }
}

TEST(WformMenus, HiddenOrDisabledItemsDoNothing) {
    TWform wf;
    Show(wf);
    TActPt* data0 = wf.Band(DataBand).ActPts()[0].get();
    // Column 4 is the right-most position in use, which puts this point at IDLE and leaves ctl at
    // column 2 away from it.
    TActPt* idle = AddPt(wf, DataBand, 4, 2);
    TActPt* ctl = AddPt(wf, Ctrl0, 2, CtlLevels::High);
    wf.DeriveStates();

    struct Case {
        TActPt* Pt;
        TMenuFlags Flags;
        Id Item;
    };
    // RunMenuItem has to check the item's state itself and cannot rely on the caller to offer just
    // the enabled ones. It must also accept ids that the menu does not contain, and separators.
    const Case cases[] = {
        {idle, Ryn2Flags, Id::NextFifoData}, // disabled at IDLE
        {data0, RynFlags, Id::SglData},      // hidden without RYN2
        {data0, Ryn2Flags, Id::DataDelete},  // column 0
        {ctl, RynFlags, Id::TriState},       // not tristatable
        {ctl, RynFlags, Id::Edit},           // not an item of this menu
        {ctl, RynFlags, Id::Separator},
    };
    for (const Case& c : cases) {
        // The snapshot is taken before the menu opens, so it would also catch a change made by
        // opening it. An empty outcome alone would not prove the point untouched.
        const TActionPoint before = SnapshotActPt(*c.Pt);
        const auto menu = OpenActPtMenu(wf, *c.Pt, c.Flags);
        EXPECT_EQ(RunMenuItem(wf, *menu, c.Item), TMenuOutcome{}) << int(c.Item);
        EXPECT_EQ(SnapshotActPt(*c.Pt), before);
    }

    // A menu whose point is no longer in the waveform does nothing.
    const auto menu = OpenActPtMenu(wf, *ctl, RynFlags);
    // The point is still alive in wf, so what this checks is membership in the waveform passed to
    // RunMenuItem. Low would otherwise change a High point that belongs to another waveform.
    TWform other;
    EXPECT_EQ(RunMenuItem(other, *menu, Id::Low), TMenuOutcome{});
    // The Terminator has no menu.
    AddPt(wf, StatusBand, 6);
    // The new decision point needs a fresh derivation before the Terminator is looked up; the
    // assertion then protects the dereference in the last check.
    wf.DeriveStates();
    ASSERT_NE(wf.Terminator(), nullptr);
    EXPECT_FALSE(OpenActPtMenu(wf, *wf.Terminator(), Ryn2Flags));
}

TEST(WformMenus, ControlItemsSetTheLevelAndItsOutputBit) {
    struct Case {
        std::uint8_t Level;
        Id Item;
        std::uint8_t Expected;
        std::int32_t OutputBit;
    };
    // The output bit follows the level: High and Tri-State both give 1, Low gives 0.
    const Case cases[] = {{CtlLevels::Low, Id::High, CtlLevels::High, 1},
                          {CtlLevels::High, Id::Low, CtlLevels::Low, 0},
                          {CtlLevels::Low, Id::TriState, CtlLevels::TriState, 1},
                          {CtlLevels::Low, Id::Low, CtlLevels::Low, 0}};
    for (const Case& c : cases) {
        TWform wf;
        Show(wf);
        TActPt* pt = AddPt(wf, Ctrl0 + 1, 3, c.Level);
        // The start value 7 is neither of the possible results, so the test can tell a written bit
        // from an untouched one. In the Low to Low case ValueChanged is false, yet the bit must
        // still become 0.
        pt->AsCtrl()->OutputBit = 7;
        wf.DeriveStates();
        // Through the band row: a click right of the point edits it.
        const auto menu = OpenBandRowMenu(wf, Ctrl0 + 1, ApLeft(6), {true, true});
        ASSERT_EQ(menu->Target, pt);
        const TMenuOutcome out = RunMenuItem(wf, *menu, c.Item);
        EXPECT_EQ(out.Action, TMenuAction::SetValue);
        EXPECT_EQ(out.ValueChanged, c.Level != c.Expected);
        EXPECT_EQ(out.RedrawBand, Ctrl0 + 1);
        EXPECT_EQ(pt->AsCtrl()->Level, c.Expected);
        EXPECT_EQ(pt->AsCtrl()->OutputBit, c.OutputBit);
    }
}

TEST(WformMenus, DeleteAndEditItemsAskTheCallerToAct) {
    TWform wf;
    Show(wf);
    TActPt* data = AddPt(wf, DataBand, 2, 1);
    TActPt* ctl = AddPt(wf, Ctrl0, 3, CtlLevels::High);
    TActPt* addr = AddPt(wf, AddrBand, 1);
    TActPt* dec = AddPt(wf, StatusBand, 4);
    wf.DeriveStates();
    const std::size_t points = wf.ActPts().size();

    // Fields not set here, such as ValueChanged, keep their defaults, and the whole outcome is
    // compared. A delete that also claimed a changed value would therefore fail.
    auto outcome = [](TMenuAction action, TActPt* target, bool redrawsBand, bool remark,
                      int redraw) {
        TMenuOutcome o;
        o.Action = action;
        o.Target = target;
        o.DeleteRedrawsBand = redrawsBand;
        o.RemarkClockRow = remark;
        o.RedrawBand = redraw;
        return o;
    };
    struct Case {
        TActPt* Pt;
        Id Item;
        TMenuOutcome Expected;
    };
    // What a delete asks for depends on the band. Data names its band directly, control also sets
    // DeleteRedrawsBand, address asks for no redraw, and a decision point asks for the clock row
    // to be marked again. Edit carries nothing but its action and target.
    const Case cases[] = {
        {data, Id::DataDelete, outcome(TMenuAction::Delete, data, false, false, DataBand)},
        {ctl, Id::CtrlDelete, outcome(TMenuAction::Delete, ctl, true, false, Ctrl0)},
        {addr, Id::AddrDelete, outcome(TMenuAction::Delete, addr, false, false, NoBand)},
        {dec, Id::StatusDelete, outcome(TMenuAction::Delete, dec, false, true, NoBand)},
        {dec, Id::Edit, outcome(TMenuAction::EditDecision, dec, false, false, NoBand)},
    };
    // All cases share one waveform, which works because no item removes a point; the count after
    // the loop confirms it.
    for (const Case& c : cases) {
        const auto menu = OpenActPtMenu(wf, *c.Pt, Ryn2Flags);
        EXPECT_EQ(RunMenuItem(wf, *menu, c.Item), c.Expected) << int(c.Item);
    }
    EXPECT_EQ(wf.ActPts().size(), points); // the menus themselves delete nothing
}

// Turns a band index into its bit in a redraw mask, so band 2 gives 4. The index must not be
// negative and must fit the mask type.
constexpr TBandMask Bit(int band) {
    return static_cast<TBandMask>(1U << band);
}

TEST(WformMenusInAnEditor, DeleteItemsRunTheEditorsDelete) {
    struct Case {
        int Band;
        int Column;
        Id Item;
        TBandMask Redraw; // bands the outcome asks to redraw
    };
    // Both ways a plain outcome asks for a redraw, a named data band and the control band's own
    // flag, end up as a single bit here. Address points leave the mask at 0.
    const Case cases[] = {
        {DataBand, 3, Id::DataDelete, Bit(DataBand)},
        {Ctrl0 + 1, 3, Id::CtrlDelete, Bit(Ctrl0 + 1)},
        {AddrBand, 1, Id::AddrDelete, 0},
    };
    for (const Case& c : cases) {
        TWform wf;
        Show(wf);
        TActPt* pt = AddPt(wf, c.Band, c.Column, c.Band == Ctrl0 + 1 ? CtlLevels::High : 1);
        AddPt(wf, Ctrl0, 5);
        wf.DeriveStates();
        // Points stand at three columns: 0, the case's own column and 5. Deleting the middle one
        // must bring the count from 3 to 2, which shows that the session derives the states again.
        ASSERT_EQ(wf.States().size(), 3u);
        TWformEditSession session;
        session.Bind(&wf);
        // The menu is a temporary that lives until the end of this full expression, long enough
        // for RunMenuItem to read it.
        const TEditOutcome out = RunMenuItem(session, *OpenActPtMenu(wf, *pt, Ryn2Flags), c.Item);
        EXPECT_TRUE(out.ModelChanged && out.StatesChanged);
        EXPECT_EQ(out.RedrawBands, c.Redraw) << int(c.Item);
        EXPECT_TRUE(out.Prompts.empty());
        // The lookup goes by column because pt must not be used once its point has been deleted.
        EXPECT_TRUE(wf.Band(c.Band).FindAt(ApLeft(c.Column)) == nullptr);
        EXPECT_EQ(wf.States().size(), 2u);
    }
}

TEST(WformMenusInAnEditor, DeletingADecisionPointRemarksTheClockRow) {
    TWform wf;
    Show(wf);
    TActPt* early = AddPt(wf, StatusBand, 2);
    AddPt(wf, StatusBand, 5);
    wf.DeriveStates();
    TWformEditSession session;
    session.Bind(&wf);
    // Bind has already marked the clock row from the decision points, so no separate call is
    // needed before the delete. Both marks must exist first, or the later check that mark 2 is
    // gone would prove nothing.
    ASSERT_TRUE(session.ClockMarks().Marked(2) && session.ClockMarks().Marked(5));
    ASSERT_NE(wf.Terminator(), nullptr);

    const auto menu = OpenActPtMenu(wf, *early, Ryn2Flags);
    // The session remembers the point its menu was opened on. Setting it here lets the test see
    // that the delete clears it; otherwise the session would keep a pointer to a removed point.
    session.SetMenuPt(early->AsStatus());
    const TEditOutcome out = RunMenuItem(session, *menu, Id::StatusDelete);
    EXPECT_TRUE(out.ClockMarksChanged);
    EXPECT_FALSE(session.ClockMarks().Marked(2));
    EXPECT_TRUE(session.ClockMarks().Marked(5));
    EXPECT_EQ(session.MenuPt(), nullptr);
    EXPECT_EQ(out.RedrawBands, 0);
    EXPECT_TRUE(wf.Band(StatusBand).FindAt(ApLeft(2)) == nullptr);
    EXPECT_NE(wf.Terminator(), nullptr); // the other decision point still ends the diagram
}

TEST(WformMenusInAnEditor, DeleteReportsTheIdleRulesAndValuesAskForARedraw) {
    TWform wf;
    Show(wf);
    AddPt(wf, AddrBand, 2);
    TActPt* last = AddPt(wf, Ctrl0, 4, CtlLevels::High);
    wf.DeriveStates();
    TWformEditSession session;
    session.Bind(&wf);

    // Deleting the right-most point brings IDLE to the address point, which goes with a warning.
    TEditOutcome out = RunMenuItem(session, *OpenActPtMenu(wf, *last, Ryn2Flags), Id::CtrlDelete);
    // The count is asserted before index 0 is read, and exactly one prompt shows that the warning
    // is not repeated.
    ASSERT_EQ(out.Prompts.size(), 1u);
    EXPECT_EQ(out.Prompts[0].Kind, TEditPromptKind::Warning);
    EXPECT_EQ(out.Prompts[0].Text, TWform::AddrDeletedWarning);
    EXPECT_TRUE(wf.Band(AddrBand).Empty());

    // A value: the model changes and the band is redrawn; the same value again changes nothing.
    TActPt* data0 = wf.Band(DataBand).ActPts()[0].get();
    // Activate stays enabled even at IDLE, so it works although few points are left in the
    // waveform. The first run changes the code, which lets the second run test the unchanged case.
    out = RunMenuItem(session, *OpenActPtMenu(wf, *data0, Ryn2Flags), Id::Activate);
    EXPECT_TRUE(out.ModelChanged);
    EXPECT_EQ(out.RedrawBands, Bit(DataBand));
    out = RunMenuItem(session, *OpenActPtMenu(wf, *data0, Ryn2Flags), Id::Activate);
    EXPECT_FALSE(out.ModelChanged);

    // The band row's menu takes the session's last right click.
    TActPt* ctl = AddPt(wf, Ctrl0 + 2, 3, CtlLevels::High);
    wf.DeriveStates();
    // The session overload takes no x position and reads this stored one. It lies right of column
    // 3, which makes ctl the target.
    session.SetRightClickAt(ApLeft(6) + 8);
    const auto row = OpenBandRowMenu(session, Ctrl0 + 2, {true, true});
    ASSERT_TRUE(row);
    EXPECT_EQ(row->Target, ctl);
    out = RunMenuItem(session, *row, Id::TriState);
    EXPECT_EQ(ctl->AsCtrl()->Level, CtlLevels::TriState);
    EXPECT_EQ(out.RedrawBands, Bit(Ctrl0 + 2));
}

TEST(WformMenusInAnEditor, EditOpensTheDialogAndNothingRunsDuringAGesture) {
    TWform wf;
    Show(wf);
    TActPt* dec = AddPt(wf, StatusBand, 3);
    TActPt* ctl = AddPt(wf, Ctrl0, 2, CtlLevels::High);
    wf.DeriveStates();
    TWformEditSession session;
    session.Bind(&wf);

    // Edit changes nothing in the model. It hands the decision point to the caller for the dialog
    // and also stores it as the session's menu point.
    const TEditOutcome edit = RunMenuItem(session, *OpenActPtMenu(wf, *dec, Ryn2Flags), Id::Edit);
    EXPECT_EQ(edit.DecisionDialogPt, dec->AsStatus());
    EXPECT_EQ(session.MenuPt(), dec->AsStatus());
    EXPECT_FALSE(edit.ModelChanged);

    // The menu is opened before the gesture starts, so the refusal must come from RunMenuItem at
    // the time it runs and not from a failure to open the menu.
    const auto menu = OpenActPtMenu(wf, *ctl, Ryn2Flags);
    session.PressBand(Ctrl0 + 1, ApLeft(6) + 8);
    // Pressing on the band row starts placing a point. While that lasts, both a value item and a
    // delete must be refused, or the waveform would change under the unfinished gesture.
    ASSERT_TRUE(session.Placing());
    const TActionPoint before = SnapshotActPt(*ctl);
    EXPECT_TRUE(RunMenuItem(session, *menu, Id::Low).RedrawBands == 0);
    EXPECT_TRUE(RunMenuItem(session, *menu, Id::CtrlDelete).Prompts.empty());
    EXPECT_EQ(SnapshotActPt(*ctl), before);
    EXPECT_NE(wf.Band(Ctrl0).FindAt(ApLeft(2)), nullptr);

    // With no waveform bound, opening a menu gives none and running an item does nothing, even
    // though the menu passed in is a valid one from another waveform.
    TWformEditSession unbound;
    EXPECT_FALSE(OpenBandRowMenu(unbound, DataBand, Ryn2Flags));
    EXPECT_FALSE(RunMenuItem(unbound, *menu, Id::Low).ModelChanged);
}

} // namespace
} // namespace tarv
