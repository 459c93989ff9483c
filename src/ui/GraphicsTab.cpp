// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/GraphicsTab.h"

#include <QFontMetrics>
#include <QStyle>

#include <algorithm>

namespace brekka {
namespace {

// The gap kept between buttons that a wider caption pushes along.
constexpr int kButtonGap = 8;

// Buttons are placed at absolute pixel positions with a fixed height of 25, and FitCaptions may
// widen or move them afterwards.
QPushButton* Button(QWidget* parent, const QString& caption, int left, int top, int width) {
    auto* button = new QPushButton(caption, parent);
    button->setGeometry(left, top, width, 25);
    return button;
}

// Every radio button starts at x 24 of the choice panel, with a height of 17. The tops passed in
// stack them 20 pixels apart.
QRadioButton* Radio(QWidget* parent, const QString& caption, int top, int width) {
    auto* radio = new QRadioButton(caption, parent);
    radio->setGeometry(24, top, width, 17);
    return radio;
}

} // namespace

// Absolute geometry throughout. GraphImage and PictureImage overlap in the same area, and the
// handlers always show one and hide the other.
GraphicsTab::GraphicsTab(QWidget* parent) : QWidget(parent) {
    GraphImage = new QLabel(this);
    GraphImage->setGeometry(10, 0, 623, 465);
    GraphImage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    PictureImage = new QLabel(this);
    PictureImage->setGeometry(16, 8, 609, 465);
    PictureImage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ChoicesPanel = new QWidget(this);
    ChoicesPanel->setGeometry(160, 136, 225, 153);
    ChoicesPanel->setAutoFillBackground(true);
    GraphicsRadioGroup = new QGroupBox("Select graph", ChoicesPanel);
    GraphicsRadioGroup->setGeometry(16, 8, 169, 129);
    Y_XRadioButton = Radio(ChoicesPanel, "Y-X function", 32, 153);
    YXr_ZRadioButton = Radio(ChoicesPanel, "Residuals-Z function", 52, 153);
    Calc_ObsRadioButton = Radio(ChoicesPanel, "Calculated-observed", 72, 153);
    Y_ZRadioButton = Radio(ChoicesPanel, "Y-Z data plot", 92, 113);
    X_ZRadioButton = Radio(ChoicesPanel, "X-Z data plot", 112, 97);
    Y_XRadioButton->setChecked(true);
    GoButton = Button(ChoicesPanel, "Go", 184, 63, 33);
    QFont goFont("Arial");
    goFont.setStyleHint(QFont::SansSerif);
    goFont.setBold(true);
    goFont.setPixelSize(13);
    // The Go font is set before FitCaptions runs, because fitting measures each button with its
    // own font.
    GoButton->setFont(goFont);
    BPButton = Button(this, "Confidence help", 128, 489, 105);
    SelectButton = Button(this, "Select graph", 248, 489, 95);
    SaveBlWhButton = Button(this, " Save black-white graph", 360, 489, 145);
    SaveGraphButton = Button(this, "Save color graph", 520, 489, 112);
    MakeGraphButton = Button(this, "Make graph", 647, 489, 89);
    SeeGraphButton = Button(this, "Open graph", 751, 489, 89);
    CalcObs_Button = Button(this, "See calc-obs graph", 646, 352, 146);
    ConfButton = Button(this, "Remove conf. belt", 646, 400, 145);
    BlockButton = Button(this, "Remove conf. block", 648, 440, 145);
    FitCaptions();
    ChoicesPanel->hide();
    SelectButton->hide();
    CalcObs_Button->hide();
    // The constructor hides the choice panel, Select graph and calc-obs; Reset then hides the
    // pictures and the saving buttons and sets the toggle captions.
    Reset();
}

// Fitting only ever widens a button, because it starts from the current width. For example, a
// style margin of 6 and frame of 2 give a padding of 16, so a caption 130 pixels wide needs 146.
void GraphicsTab::FitCaptions() {
    // Each button at least as wide as its longest caption needs in this font and
    // style, with the style's margins and frame; the toggles change captions, so
    // both of theirs count.
    const auto fit = [](QPushButton* button, std::initializer_list<QString> captions) {
        const QStyle* style = button->style();
        const int padding = 2 * (style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button) +
                                 style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button));
        const QFontMetrics metrics(button->font());
        int width = button->width();
        for (const QString& caption : captions) {
            width = std::max(width, metrics.horizontalAdvance(caption) + padding);
        }
        button->resize(width, button->height());
    };
    for (QPushButton* button : {BPButton, SelectButton, SaveBlWhButton, SaveGraphButton,
                                MakeGraphButton, SeeGraphButton, GoButton}) {
        fit(button, {button->text()});
    }
    // Each toggle is fitted to both of its captions, so switching captions later never clips the
    // text.
    fit(CalcObs_Button,
        {QStringLiteral("See calc-obs graph"), QStringLiteral("See regres. graph")});
    fit(ConfButton, {QStringLiteral("Remove conf. belt"), QStringLiteral("Restore conf. belt")});
    fit(BlockButton, {QStringLiteral("Remove conf. block"), QStringLiteral("Restore conf. block")});
    // The row under the graph keeps its order; a wider button moves the next ones.
    QPushButton* previous = nullptr;
    // Each button in the row is moved right to at least one pixel past the right edge of the
    // previous button plus the gap. For example, BPButton at 128 with width 105 ends at 232, so
    // Select graph must start at 241 or later, and at 248 it stays. Buttons never move left.
    for (QPushButton* button : {BPButton, SelectButton, SaveBlWhButton, SaveGraphButton,
                                MakeGraphButton, SeeGraphButton}) {
        if (previous) {
            button->move(std::max(button->x(), previous->geometry().right() + 1 + kButtonGap),
                         button->y());
        }
        previous = button;
    }
}

// The three toggle buttons keep their visibility here; only their captions are reset.
void GraphicsTab::Reset() {
    for (QWidget* each :
         {static_cast<QWidget*>(GraphImage), static_cast<QWidget*>(PictureImage),
          static_cast<QWidget*>(SaveGraphButton), static_cast<QWidget*>(SaveBlWhButton),
          static_cast<QWidget*>(SelectButton), static_cast<QWidget*>(BPButton), ChoicesPanel}) {
        each->hide();
    }
    ConfButton->setText("Remove conf. belt");
    BlockButton->setText("Remove conf. block");
    CalcObs_Button->setText("See calc-obs graph");
}

} // namespace brekka
