// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/FiguresTab.h"

#include <QHBoxLayout>
#include <QPixmap>
#include <QVBoxLayout>

#include "ui/HelpTexts.h"
#include "ui/Pictures.h"
#include "ui/TextWindows.h"

namespace brekka {

PictureLabel::PictureLabel(QWidget* parent, const QString& name)
    : QLabel(parent), image_(LoadPicture(name)) {
    // The Ignored size policy and the 1×1 minimum keep the pixmap from setting the label's size in
    // the layout, which lets the picture shrink and be fitted again.
    setAlignment(Qt::AlignCenter);
    setMinimumSize(1, 1);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    Fit();
}

void PictureLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    // The picture is fitted again after every resize.
    Fit();
}

void PictureLabel::Fit() {
    // When the picture could not be loaded, the label stays empty.
    if (image_.isNull()) {
        return;
    }
    // In the widget's own units: the picture's size, made smaller to the room.
    const QSizeF natural = image_.deviceIndependentSize();
    const QSizeF room = size();
    // The picture is never enlarged. An 800×600 picture in a 400×400 room is shown at 400×300.
    const QSizeF shown = natural.width() <= room.width() && natural.height() <= room.height()
                             ? natural
                             : natural.scaled(room, Qt::KeepAspectRatio);
    // As many pixels as the screen has there.
    const qreal ratio = devicePixelRatioF();
    // With a ratio of 2, that 400×300 picture becomes 800×600 pixels.
    const QSize pixels = (shown * ratio).toSize();
    // A label with no room, such as a hidden or collapsed one, keeps its last pixmap.
    if (pixels.isEmpty()) {
        return;
    }
    // When the pixel size already matches, the image is used without scaling.
    QImage fitted = pixels == image_.size()
                        ? image_
                        : image_.scaled(pixels, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // The ratio makes the label show the fitted pixels at the size in widget units.
    fitted.setDevicePixelRatio(ratio);
    setPixmap(QPixmap::fromImage(fitted));
}

QLabel* MakePicture(QWidget* parent, const QString& name) {
    return new PictureLabel(parent, name);
}

FiguresTab::FiguresTab(QWidget* parent) : QWidget(parent) {
    Types_Image = MakePicture(this, "types.jpg");
    Conf_Image = MakePicture(this, "confidence.jpg");
    Methods_Image = MakePicture(this, "methods.jpg");
    Conf_Memo = MakeMemo(this, ConfidenceFigureText());
    // The memo is capped at 90 pixels, so the pictures keep most of the height.
    Conf_Memo->setMaximumHeight(90);
    Figures_Button = new QPushButton("All types", this);
    Conf_Button = new QPushButton("Confidence belt", this);
    Methods_Button = new QPushButton("Methods type 3 or 4", this);

    auto* pictures = new QVBoxLayout;
    // Each picture gets an equal stretch, so a visible picture takes up the room left by the
    // hidden ones.
    pictures->addWidget(Types_Image, 1);
    pictures->addWidget(Conf_Image, 1);
    pictures->addWidget(Methods_Image, 1);
    pictures->addWidget(Conf_Memo);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(Figures_Button);
    buttons->addWidget(Conf_Button);
    buttons->addWidget(Methods_Button);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(pictures, 1);
    layout->addLayout(buttons);

    connect(Figures_Button, &QPushButton::clicked, this, &FiguresTab::Figures_ButtonClick);
    connect(Conf_Button, &QPushButton::clicked, this, &FiguresTab::Conf_ButtonClick);
    connect(Methods_Button, &QPushButton::clicked, this, &FiguresTab::Methods_ButtonClick);
    // The tab opens with the view that a click on the first button gives.
    Figures_ButtonClick();
}

void FiguresTab::ShowOnly(QLabel* picture) {
    for (QLabel* each : {Types_Image, Conf_Image, Methods_Image}) {
        each->setVisible(each == picture);
    }
    // The memo is shown only together with the confidence picture.
    Conf_Memo->setVisible(picture == Conf_Image);
}

} // namespace brekka
