// SPDX-License-Identifier: GPL-3.0-or-later
#include "Sketch.h"

#include <QPainterPath>
#include <QPen>

namespace brekka::pictures {

// Sets the size in pixels rather than points, so the text size does not depend on the paint
// device's resolution.
QFont TextFont(int pixels, bool bold) {
    QFont font("Arial");
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// The image has kPictureScale times the pixels on each side, and its device pixel ratio makes a
// painter work in drawing units. For example, a width of 820 gives 1640 pixels, but painted x
// coordinates still run over 0..820. The white fill is needed because a new image's pixels are not
// set.
QImage NewCanvas(int width, int height) {
    QImage image(width * kPictureScale, height * kPictureScale, QImage::Format_RGB888);
    image.setDevicePixelRatio(kPictureScale);
    image.fill(Qt::white);
    return image;
}

namespace {

// Expects a unit-length direction; side is that direction turned a quarter turn. The head is a
// filled triangle 8 units long and 7 wide with its point at tip. For direction (0,-1), side is
// (1,0) and the base corners sit at tip plus (±3.5, 8). It has no outline, so the caller's pen
// does not change it.
void Arrow(QPainter& painter, QPointF tip, QPointF direction) {
    const QPointF side(-direction.y(), direction.x());
    QPainterPath head;
    head.moveTo(tip);
    head.lineTo(tip - 8 * direction + 3.5 * side);
    head.lineTo(tip - 8 * direction - 3.5 * side);
    head.closeSubpath();
    painter.fillPath(head, kInk);
}

} // namespace

// Both lines run 6 units past the area's top and right edges, so the arrow heads stand clear of
// the plot. This leaves the painter with a 1.4-wide ink pen and a bold font.
void DrawAxes(QPainter& painter, const Frame& frame, int labelPixels) {
    const QRectF& a = frame.Area();
    painter.setPen(QPen(kInk, 1.4));
    const QPointF origin = a.bottomLeft();
    const QPointF top(a.left(), a.top() - 6);
    const QPointF right(a.right() + 6, a.bottom());
    painter.drawLine(origin, top);
    painter.drawLine(origin, right);
    Arrow(painter, top, QPointF(0, -1));
    Arrow(painter, right, QPointF(1, 0));
    painter.setFont(TextFont(labelPixels, true));
    painter.drawText(QRectF(a.left() - 22, a.top() - 14, 16, labelPixels + 4),
                     Qt::AlignRight | Qt::AlignVCenter, "Y");
    painter.drawText(QRectF(a.right() - 6, a.bottom() + 3, 24, labelPixels + 4), Qt::AlignCenter,
                     "X");
}

// The line spans data y 0 to 1, the frame's full height. The label box is 80 units wide, centred
// on the line, and starts 2 units below the horizontal axis. The painter keeps a plain pen in
// colour afterwards.
void DrawVertical(QPainter& painter, const Frame& frame, double x, const QString& label,
                  int labelPixels, const QColor& colour) {
    const QPointF bottom = frame.Map(x, 0);
    const QPointF top = frame.Map(x, 1);
    QPen pen(colour, 1.2, Qt::DashLine);
    painter.setPen(pen);
    painter.drawLine(bottom, top);
    painter.setPen(colour);
    painter.setFont(TextFont(labelPixels, true));
    painter.drawText(QRectF(bottom.x() - 40, bottom.y() + 2, 80, labelPixels + 4),
                     Qt::AlignHCenter | Qt::AlignTop, label);
}

void DrawSegment(QPainter& painter, const Frame& frame, double x1, double y1, double x2,
                 double y2) {
    // Draws with whatever pen the caller has set.
    painter.drawLine(frame.Map(x1, y1), frame.Map(x2, y2));
}

void DrawDots(QPainter& painter, const Frame& frame, const std::vector<QPointF>& points,
              double radius) {
    // With no pen, each dot is a flat disc; the brush is cleared afterwards so later shapes are
    // not filled.
    painter.setPen(Qt::NoPen);
    painter.setBrush(kDots);
    for (const QPointF& p : points) {
        // The radius is in drawing units, not data units, so dots keep their size in any frame.
        painter.drawEllipse(frame.Map(p.x(), p.y()), radius, radius);
    }
    painter.setBrush(Qt::NoBrush);
}

void DrawCentre(QPainter& painter, const Frame& frame, double x, double y, double half) {
    const QPointF c = frame.Map(x, y);
    painter.setPen(QPen(kInk, 1.5));
    // The white fill hides whatever is drawn under the square.
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(c.x() - half, c.y() - half, 2 * half, 2 * half));
    painter.setBrush(Qt::NoBrush);
}

double Scatter::Next() {
    // Linear congruential step; unsigned arithmetic wraps modulo 2^32.
    state_ = state_ * 1664525u + 1013904223u;
    // Keeps the top 24 bits and divides by 2^24 to get a value in [0, 1), then maps it to [-1, 1).
    // All-zero top bits give exactly -1.
    return (state_ >> 8) / static_cast<double>(1u << 24) * 2.0 - 1.0;
}

} // namespace brekka::pictures
