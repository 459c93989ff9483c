// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pictures of the figures and input tabs, kept in the program as JPEG files and
// decoded with libjpeg. A damaged or missing picture gives a null image.
#include <QByteArray>
#include <QIcon>
#include <QImage>
#include <QString>

namespace brekka {

// Decodes JPEG bytes into an RGB image; a null image when the bytes are not a
// complete JPEG picture.
QImage DecodeJpeg(const QByteArray& bytes);

// The pictures are kept at twice the size they are shown in, so that they are
// sharp on a screen of twice the density.
inline constexpr int kPictureScale = 2;

// The picture of the program's resources with this name ("types.jpg",
// "confidence.jpg", "methods.jpg", "input.jpg"), its device pixel ratio
// kPictureScale; a null image when it is missing or damaged.
QImage LoadPicture(const QString& name);

// The program's icon (a PNG among the resources); an empty icon when it is missing.
QIcon ProgramIcon();

} // namespace brekka
