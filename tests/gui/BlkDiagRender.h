#pragma once

// The Block Diagram page rendered into an image of its own size, for pixel checks.

#include "BlkDiagView.h"

#include <QImage>

namespace tarv::test {

inline QImage RenderBlkDiag(TBlkDiagView& view) {
    const QSize size(blkdiag::kViewWidth, blkdiag::kViewHeight);
    if (!view.isVisible()) {
        view.resize(size); // not laid out by its page yet
    }
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    view.render(&image);
    return image;
}

} // namespace tarv::test
