#pragma once

// The Block Diagram page: chip, clock line, busses, ADR/RDY/CTL line groups and slave, painted
// from the design document. A hint or a click is found by hit-testing with the same geometry the
// painting uses; a click that opens a dialog is passed to the main window as a command.

#include "BlkDiagGeometry.h"
#include "HintTime.h"

#include <QWidget>

namespace tarv {

class TDesignDoc;

class TBlkDiagView : public QWidget {
    Q_OBJECT

public:
    // `doc` must outlive the view.
    explicit TBlkDiagView(const TDesignDoc& doc, QWidget* parent = nullptr);

    // The chip block is hidden until the main window is first activated.
    void SetChipShown(bool shown);
    bool IsChipShown() const { return ChipShown_; }

    // What is drawn now: line states, busses, pin labels, the clock label's place.
    blkdiag::TBlkDiagState State() const;

    // How long a hint stays up.
    static constexpr int kHintMs = kHintShowMs;

    QSize sizeHint() const override;

signals:
    // A click asks for `command`; `globalPos` is where the mouse was.
    void CommandRequested(tarv::blkdiag::TBlkDiagCommand command, QPoint globalPos);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    int ClockLabelWidth() const;
    // The title font, smaller where `title` would not fit the slave block.
    QFont TitleFontFor(const QString& title) const;

    const TDesignDoc& Doc_;
    bool ChipShown_ = false;
    QFont LabelFont_;
    QFont TitleFont_;
};

} // namespace tarv
