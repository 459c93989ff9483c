// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/BaseForm.h"

#include <QScreen>
#include <algorithm>

namespace brekka {

// Works on frame rectangles, where right() is left + width - 1, so right() + 1 is the first column
// past the main frame. Example: available 0..1919, main frame 100..972, width 400: 972 + 400 <=
// 1919, so left is 973.
QRect AuxiliaryWindowPlace(const QSize& frame, const QRect& mainFrame, const QRect& available) {
    const int width = std::min(frame.width(), available.width());
    const int height = std::min(frame.height(), available.height());
    int left = 0;
    if (mainFrame.right() + width <= available.right()) {
        left = mainFrame.right() + 1;
    } else if (mainFrame.left() - width >= available.left()) {
        left = mainFrame.left() - width;
    } else {
        // No room beside it: over its right part, where the tabs' buttons are fewest.
        left = mainFrame.right() + 1 - width;
    }
    // Width was capped at the area's, so the clamp's bounds stay in order; this pulls any of the
    // three choices fully inside the area.
    left = std::clamp(left, available.left(), available.right() + 1 - width);
    // The top follows the main frame's top, moved just enough for the whole frame to fit.
    const int top = std::clamp(mainFrame.top(), available.top(), available.bottom() + 1 - height);
    return QRect(left, top, width, height);
}

void PlaceBesideMainWindow(QWidget* window) {
    QWidget* owner = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    const QScreen* screen = owner ? owner->screen() : window->screen();
    if (!screen) {
        return;
    }
    // Before the first show the window's frame is not known: the main window's
    // tells how much the decorations add.
    const QWidget* framed = owner ? owner : window;
    const QRect outer = framed->frameGeometry();
    const QRect inner = framed->geometry();
    const QSize decoration(outer.width() - inner.width(), outer.height() - inner.height());
    // Without a parent window the place is reckoned from the top-left corner of the screen's
    // available area.
    const QRect mainFrame = owner ? outer : QRect(screen->availableGeometry().topLeft(), QSize());
    const QRect place =
        AuxiliaryWindowPlace(window->size() + decoration, mainFrame, screen->availableGeometry());
    // The place is for the frame, but resize() sets the client size, so the decoration is taken
    // off again.
    window->resize(place.size() - decoration);
    window->move(place.topLeft());
}

TBaseForm::TBaseForm(QWidget* parent)
    : QMainWindow(parent), StatusBar1(new QStatusBar(this)), statusLabel_(new QLabel(this)) {
    StatusBar1->setSizeGripEnabled(false);
    statusLabel_->setContentsMargins(4, 0, 0, 0);
    StatusBar1->addWidget(statusLabel_, 1);
    setStatusBar(StatusBar1);
}

void TBaseForm::ShowStatus(const QString& text) {
    status_ = text;
    // A temporary message of the bar hides its label, so it is cleared first; repaint() draws at
    // once instead of at the next pass of the event loop.
    StatusBar1->clearMessage();
    statusLabel_->setText(text);
    StatusBar1->repaint();
}

QString TBaseForm::ShownStatus() const {
    const QString message = StatusBar1->currentMessage();
    // A temporary message, when there is one, is what shows; the label counts only while visible.
    return message.isEmpty() && statusLabel_->isVisible() ? statusLabel_->text() : message;
}

} // namespace brekka
