// The Block Diagram tab of the main window as a user meets it: the chip block appears with the
// window's activation, each click opens its dialog (answered by the scripted prompts), OK changes
// the configuration and the picture, Cancel changes nothing; and a design configured through the
// diagram is saved, reopened and compiled as tarvc compiles it.

#include "BlkDiagRender.h"
#include "BlkDiagView.h"
#include "DesignerApp.h"
#include "FakePrompts.h"
#include "MainForm.h"
#include "MainFormFixture.h"
#include "Tarvc.h"
#include "WholeFile.h"

#include <QTabWidget>
#include <QTest>

#include <filesystem>
#include <memory>
#include <sstream>

namespace tarv::test {
namespace {

namespace fs = std::filesystem;
using namespace blkdiag;

TChipSelection ChipItem(int index) {
    TChipSelection chip;
    chip.SetChipIndex(index);
    return chip;
}

QColor Rgb(TRgb c) {
    return QColor(c.R, c.G, c.B);
}

QPoint Mid(const TRect& r) {
    return QPoint(CentreX(r), CentreY(r));
}

// Counts the paint events of a widget.
class TPaintCounter : public QObject {
public:
    int Paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++Paints;
        }
        return false;
    }
};

} // namespace

class TMainFormDiagramTest : public QObject, private TMainFormFixture {
    Q_OBJECT

private:
    TPaintCounter Painted;

    TBlkDiagView& View() const { return *Form->BlockDiagram(); }

    void MakeDiagramForm() {
        MakeForm();
        View().installEventFilter(&Painted);
    }
    // The window shown and active, on its Block Diagram tab.
    void ShowDiagram() {
        Form->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form.get()));
        Form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Form.get()));
        Form->PageCtrl()->setCurrentIndex(BlockDiagramTab);
        QVERIFY(View().isVisible());
    }
    void Click(QPoint at, Qt::MouseButton button = Qt::RightButton) {
        QTest::mouseClick(&View(), button, {}, at);
    }
    // The view was painted again since `before` paints.
    void CheckRepainted(int before) {
        QTRY_VERIFY2_WITH_TIMEOUT(Painted.Paints > before, "the diagram was not repainted", 5000);
    }
    QColor LineAt(TSigGroup group, int slot) const {
        const TRect r = SlotRect(group, slot);
        return RenderBlkDiag(View()).pixelColor(CentreX(r), r.Top + 6);
    }

private slots:
    void init() {
        QVERIFY(BeginTest());
        MakeDiagramForm();
    }

    void cleanup() { EndTest(); }

    // The chip block is hidden, and cannot be clicked, until the window is first activated.
    void chipShownFromActivation() {
        QVERIFY(!View().IsChipShown());
        QCOMPARE(HitTest(View().State(), CentreX(kChip), CentreY(kChip)), TBlkDiagElement::None);
        ShowDiagram();
        QVERIFY(View().IsChipShown());
        QCOMPARE(RenderBlkDiag(View()).pixelColor(kChip.Left + 2, kChip.Top + 2), Rgb(kNavy));
    }

    // Every click target opens its dialog; cancelled, nothing changes, byte for byte.
    void clicksOpenTheirDialogs_data() {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("dialog"); // empty: the click opens nothing
        const int left = Qt::LeftButton;
        const int right = Qt::RightButton;
        const auto row = [](const char* name, QPoint at, int button, const char* dialog) {
            QTest::newRow(name) << at << button << QString::fromLatin1(dialog);
        };
        row("chip, right", Mid(kChipPicture), right, "Chip");
        row("chip, left", Mid(kChipPicture), left, "");
        row("ADR panel, right", Mid(PanelRect(TSigGroup::Adr)), right, "AdrLines");
        row("ADR panel, left", Mid(PanelRect(TSigGroup::Adr)), left, "");
        row("ADR lines, left", Mid(SlotRect(TSigGroup::Adr, 3)), left, "AdrLines");
        row("RDY panel, right", Mid(PanelRect(TSigGroup::Rdy)), right, "RdyLines");
        row("FIFO flag, left", Mid(kFifoFlagLabel), left, "RdyLines");
        row("internal ready, right", Mid(kIntReadyLabel), right, "RdyLines");
        row("internal ready, left", Mid(kIntReadyLabel), left, "");
        row("RDY lines, left", Mid(SlotRect(TSigGroup::Rdy, 5)), left, "RdyLines");
        row("slave RDY pin, right", Mid(PinLabelRect(TSigGroup::Rdy, 0)), right, "RdyLines");
        row("CTL panel, right", Mid(PanelRect(TSigGroup::Ctl)), right, "CtlLines");
        row("CTL lines, left", Mid(SlotRect(TSigGroup::Ctl, 0)), left, "CtlLines");
        row("slave CTL pin, right", Mid(PinLabelRect(TSigGroup::Ctl, 2)), right, "CtlLines");
        row("clock line, left", QPoint(kClockLine.Right() - 3, CentreY(kClockLine)), left, "Clock");
        row("clock label, right",
            QPoint(kClockLine.Left + kClockLabelInternalOffset + 2, kClockLabelY + 2), right,
            "Clock");
        row("clock label, left",
            QPoint(kClockLine.Left + kClockLabelInternalOffset + 2, kClockLabelY + 2), left, "");
        row("slave, right", Mid(kSlaveTitle), right, "SlaveLabel");
        row("slave, left", Mid(kSlaveTitle), left, "");
        row("upper bus, right", Mid(kUpperBus), right, "Popup");
        row("lower bus, right", Mid(kLowerBus), right, "");
    }
    void clicksOpenTheirDialogs() {
        QFETCH(QPoint, at);
        QFETCH(int, button);
        QFETCH(QString, dialog);
        ShowDiagram();
        const std::string kind = dialog.toStdString();
        if (kind == "Chip") {
            Prompts->ExpectChip(std::nullopt);
        } else if (kind == "AdrLines") {
            Prompts->ExpectAdrLines([](const TAddrLinesConfig&) { return std::nullopt; });
        } else if (kind == "RdyLines") {
            Prompts->ExpectRdyLines([](const TRdyLinesConfig&) { return std::nullopt; });
        } else if (kind == "CtlLines") {
            Prompts->ExpectCtlLines([](const TCtrlLinesConfig&) { return std::nullopt; });
        } else if (kind == "Clock") {
            Prompts->ExpectClock([](const TInterfaceConfig&) { return std::nullopt; });
        } else if (kind == "SlaveLabel") {
            Prompts->ExpectSlaveLabel([](const std::string& current) { return current; });
        } else if (kind == "Popup") {
            Prompts->ExpectPopupClosed();
        }
        const auto before = Form->Doc().ProjectBytes();
        const TInterfaceConfig config = Form->Doc().Config();
        Click(at, static_cast<Qt::MouseButton>(button));
        CheckScript();
        QVERIFY(Form->Doc().Config() == config);
        QVERIFY(Form->Doc().ProjectBytes() == before);
    }

    // OK in each dialog: the configuration takes the answer and the diagram is drawn anew.
    void okChangesConfigurationAndPicture() {
        ShowDiagram();
        int paints = Painted.Paints;

        // ADR: line 0 switched off on the RYN2 chip, whose lines are selectable.
        Prompts->ExpectAdrLines([](TAddrLinesConfig adr) -> std::optional<TAddrLinesConfig> {
            adr.SetAdrLineEnabled(0, false);
            return adr;
        });
        Click(Mid(PanelRect(TSigGroup::Adr)));
        CheckScript();
        QVERIFY(!Form->Doc().Config().Adr().IsAdrLineEnabled(0));
        CheckRepainted(paints);
        QCOMPARE(LineAt(TSigGroup::Adr, 0), Rgb(kGrey));
        QCOMPARE(LineAt(TSigGroup::Adr, 1), Rgb(kBlue));

        // RDY: RDY1 off, its slave pin label gone.
        paints = Painted.Paints;
        Prompts->ExpectRdyLines([](TRdyLinesConfig rdy) -> std::optional<TRdyLinesConfig> {
            rdy.SetRdyLineEnabled(1, false);
            return rdy;
        });
        Click(Mid(SlotRect(TSigGroup::Rdy, 0)), Qt::LeftButton);
        CheckScript();
        CheckRepainted(paints);
        QCOMPARE(LineAt(TSigGroup::Rdy, 1), Rgb(kGrey));
        QVERIFY(!View().State().RdyPinShown[1]);

        // CTL: CTL2 off.
        Prompts->ExpectCtlLines([](TCtrlLinesConfig ctl) -> std::optional<TCtrlLinesConfig> {
            ctl.SetCtlLineEnabled(2, false);
            return ctl;
        });
        Click(Mid(PinLabelRect(TSigGroup::Ctl, 0)));
        CheckScript();
        QCOMPARE(LineAt(TSigGroup::Ctl, 2), Rgb(kGrey));
        QVERIFY(!View().State().CtlPinShown[2]);

        // Clock: the external clock at 5 MHz, a red line and its label.
        Prompts->ExpectClock([](const TInterfaceConfig& config) -> std::optional<TClkConfig> {
            TClkConfig clk = config.Clk();
            clk.SelectClkSource(TClkSource::External, config.IsRyn2Chip());
            clk.SetExtClkMHz(5);
            return clk;
        });
        Click(QPoint(kClockLine.Right() - 3, CentreY(kClockLine)), Qt::LeftButton);
        CheckScript();
        QCOMPARE(Form->Doc().ClockLabel(), "Clk 5 Mhz.");
        QCOMPARE(RenderBlkDiag(View()).pixelColor(kClockLine.Left + 20, kClockLine.Top + 6),
                 Rgb(kRed));

        // Slave label: the title as typed.
        Prompts->ExpectSlaveLabel([](const std::string&) { return std::string("Sync FIFO"); });
        Click(Mid(kSlaveTitle));
        CheckScript();
        QCOMPARE(Form->Doc().Config().GetSlaveLabel(), "Sync FIFO");

        // Upper bus: its check item shows the bus in use; choosing it turns the bus grey, and
        // choosing it again black.
        paints = Painted.Paints;
        Prompts->ExpectPopupItem("Use This Bus");
        Click(Mid(kUpperBus));
        CheckScript();
        QCOMPARE(Prompts->LastPopup.size(), std::size_t{1});
        QVERIFY(Prompts->LastPopup[0].Checkable);
        QVERIFY(Prompts->LastPopup[0].Checked);
        QVERIFY(!Form->Doc().Config().UseUpperBus());
        CheckRepainted(paints);
        QCOMPARE(RenderBlkDiag(View()).pixelColor(kUpperBus.Left + 4, CentreY(kUpperBus)),
                 Rgb(kGrey));
        Prompts->ExpectPopupItem("Use This Bus");
        Click(Mid(kUpperBus));
        CheckScript();
        QVERIFY(!Prompts->LastPopup[0].Checked);
        QVERIFY(Form->Doc().Config().UseUpperBus());

        // Chip: the 52-pin RYN has no ADR lines and no upper bus.
        paints = Painted.Paints;
        Prompts->ExpectChip(ChipItem(0));
        Click(Mid(kChipPicture));
        CheckScript();
        QCOMPARE(Form->Doc().Config().GetChipType(), 2);
        CheckRepainted(paints);
        QCOMPARE(LineAt(TSigGroup::Adr, 1), View().palette().color(QPalette::Window));
        QCOMPARE(RenderBlkDiag(View()).pixelColor(kUpperBus.Left + 4, CentreY(kUpperBus)),
                 View().palette().color(QPalette::Window));
        Click(Mid(kUpperBus)); // nothing there any more
        CheckScript();
    }

    // A new RYN2 design configured through the diagram is saved; reopened, it holds what was
    // chosen, and tarvc compiles the file into the image the Designer hands to an export.
    void configuredDesignSavedReopenedAndCompiled() {
        ShowDiagram();
        Prompts->ExpectConfirm(true).ExpectChip(ChipItem(5));
        Form->FileNewClick();
        CheckScript();
        QCOMPARE(Form->Doc().Config().GetChipType(), 7);

        Prompts->ExpectClock([](const TInterfaceConfig& config) -> std::optional<TClkConfig> {
            TClkConfig clk = config.Clk();
            clk.SetClkFreqIdx(0);
            clk.SetInvertClk(true);
            clk.SetIfClkOut(true);
            return clk;
        });
        Click(QPoint(kClockLine.Right() - 3, CentreY(kClockLine)), Qt::LeftButton);
        Prompts->ExpectRdyLines([](TRdyLinesConfig rdy) -> std::optional<TRdyLinesConfig> {
            rdy.SetRdyName(0, "EMPTY");
            rdy.SetRdyLineEnabled(3, false);
            rdy.SetSyncRdy(true);
            rdy.SetFifoFlagName("PF");
            return rdy;
        });
        Click(Mid(PanelRect(TSigGroup::Rdy)));
        Prompts->ExpectCtlLines([](TCtrlLinesConfig ctl) -> std::optional<TCtrlLinesConfig> {
            ctl.SetCtlName(0, "SLRD");
            ctl.SetCtlDrive(1, TCtlDrive::OpenDrain);
            ctl.SetCtlLineEnabled(5, false);
            return ctl;
        });
        Click(Mid(SlotRect(TSigGroup::Ctl, 1)), Qt::LeftButton);
        Prompts->ExpectSlaveLabel([](const std::string&) { return std::string("Sync FIFO"); });
        Click(Mid(kSlaveTitle));
        CheckScript();
        QCOMPARE(Form->Doc().ClockLabel(), "nClk 30 Mhz.");

        const fs::path path = Dir / "flow.tvp";
        Prompts->ExpectSaveName(path.string());
        Form->FileSaveClick();
        CheckScript();
        const TInterfaceConfig chosen = Form->Doc().Config();

        // Reopened in a fresh window.
        MakeDiagramForm();
        Prompts->ExpectSaveChanges(false).ExpectOpenName(path.string());
        Form->FileOpenClick();
        CheckScript();
        const TInterfaceConfig& config = Form->Doc().Config();
        QCOMPARE(config.GetChipType(), 7);
        QVERIFY(config.GetClkSettings() == chosen.GetClkSettings());
        QCOMPARE(config.GetClkSettings().ClkFreqIdx, 0);
        QCOMPARE(config.GetClkSettings().InvertIfClk, 1);
        QCOMPARE(config.GetClkSettings().IfClkOut, 1);
        QCOMPARE(config.Rdy().RdyName(0), "EMPTY");
        QVERIFY(!config.Rdy().IsRdyLineEnabled(3));
        QVERIFY(config.Rdy().SyncRdy());
        QCOMPARE(config.Rdy().FifoFlagName(), "PF");
        QCOMPARE(config.Ctl().CtlName(0), "SLRD");
        QVERIFY(config.Ctl().IsCtlOpenDrain(1));
        QVERIFY(!config.Ctl().IsCtlLineEnabled(5));
        QCOMPARE(config.GetSlaveLabel(), "Sync FIFO");
        QVERIFY(config.GetHeader() == chosen.GetHeader());
        QCOMPARE(Form->Doc().ClockLabel(), "nClk 30 Mhz.");

        // tarvc compile of the file gives the Designer's export image.
        const fs::path imagePath = Dir / "flow.bin";
        std::ostringstream out;
        std::ostringstream err;
        const std::string args[] = {"compile", path.string(), "-o", imagePath.string()};
        QVERIFY2(RunTarvc(args, out, err) == TarvcSuccess, err.str().c_str());
        QVERIFY(Form->Doc().CompileImage().Ok());
        const DataImage& image = Form->Doc().Image();
        QVERIFY(ReadWholeFile(imagePath) ==
                std::string(reinterpret_cast<const char*>(&image), sizeof image));
    }
};

} // namespace tarv::test

int main(int argc, char** argv) {
    tarv::TDesignerApp app(argc, argv);
    tarv::test::TMainFormDiagramTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "MainFormDiagramTest.moc"
