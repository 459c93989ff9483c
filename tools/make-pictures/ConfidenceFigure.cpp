// SPDX-License-Identifier: GPL-3.0-or-later
#include "Figures.h"
#include "Sketch.h"

#include <QPainterPath>

#include <cmath>

namespace brekka::pictures {
namespace {

// The regression line RL through its central point, the confidence limits as the
// curves they are and as the straight pieces the graphs draw: lines through the
// central point with the slopes RC -/+ T.St.Dev.RC far from it, and a parallel of RL
// near it.
struct Belt {
    // The central point (xav, yav) and slope rc of RL, in the data units that the frame maps.
    double xav = 0.5, yav = 0.47, rc = 0.55;
    double spread = 0.3; // T times the slope's standard deviation
    double u = 0.06;     // half width of the belt at the central point
    double Line(double x) const { return yav + rc * (x - xav); }
    // Half the belt's width at x: u at the central point, growing towards spread times the
    // distance from it. At x 0.95 the distance is 0.45 and the half width is sqrt(0.0036 +
    // 0.018225), about 0.148, round RL's 0.7175.
    double Half(double x) const {
        return std::sqrt(u * u + spread * spread * (x - xav) * (x - xav));
    }
};

// The upper (sign 1) or lower (sign -1) curved limit, sampled at 91 points from x 0.05 to 0.95 in
// steps of 0.01; the first point starts the path and the rest extend it.
QPainterPath Curve(const Frame& frame, const Belt& belt, double sign) {
    QPainterPath path;
    for (int i = 0; i <= 90; ++i) {
        const double x = 0.05 + 0.9 * i / 90.0;
        const QPointF p = frame.Map(x, belt.Line(x) + sign * belt.Half(x));
        i == 0 ? path.moveTo(p) : path.lineTo(p);
    }
    return path;
}

// Six data-unit points for the upper (sign 1) or lower (sign -1) straight limit: a far piece, a
// link, a parallel of RL at distance u from x 0.3 to 0.7, a link, and the other far piece.
std::vector<QPointF> StraightPieces(const Belt& belt, double sign) {
    // Left of the central point the upper limit has slope rc - spread and the lower one rc +
    // spread; sign swaps them, giving 0.25 and 0.85 for the upper limit.
    const double lo = belt.rc - sign * belt.spread; // the far left piece
    const double hi = belt.rc + sign * belt.spread; // the far right piece
    // The far pieces stop where spread times the distance from xav equals w, 0.084, that is at x
    // 0.22 and 0.78.
    const double w = 1.4 * belt.u;
    const double x2 = belt.xav - w / belt.spread;
    const double x5 = belt.xav + w / belt.spread;
    const auto on = [&belt](double slope, double x) { return belt.yav + slope * (x - belt.xav); };
    // For the upper limit the y values are 0.3575, 0.40, 0.42, 0.64, 0.708 and 0.8525.
    return {{0.05, on(lo, 0.05)},
            {x2, on(lo, x2)},
            {belt.xav - 0.2, belt.Line(belt.xav - 0.2) + sign * belt.u},
            {belt.xav + 0.2, belt.Line(belt.xav + 0.2) + sign * belt.u},
            {x5, on(hi, x5)},
            {0.95, on(hi, 0.95)}};
}

// The pen and font stay set after the call.
void Label(QPainter& painter, QPointF at, const QString& text, int pixels, const QColor& colour,
           bool bold = false) {
    painter.setPen(colour);
    painter.setFont(TextFont(pixels, bold));
    painter.drawText(at, text);
}

} // namespace

QImage DrawConfidence() {
    QImage image = NewCanvas(600, 420);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The plot area: 500 by 300 units from (62, 62), leaving room for the title, the axis names
    // and the legend at 392.
    const Frame frame(QRectF(62, 62, 500, 300));
    const Belt belt;

    painter.setPen(kInk);
    painter.setFont(TextFont(16, true));
    painter.drawText(QRectF(0, 8, 600, 22), Qt::AlignHCenter,
                     "Confidence belt of a regression line");

    Scatter scatter(5u);
    DrawDots(painter, frame,
             scatter.Around([&belt](double x) { return belt.Line(x); }, 0.06, 0.94, 26, 0.11), 2.6);

    // Dotted guides from the central point to both axes.
    painter.setPen(QPen(kGuide, 1, Qt::DotLine));
    DrawSegment(painter, frame, belt.xav, 0, belt.xav, belt.yav);
    DrawSegment(painter, frame, 0, belt.yav, belt.xav, belt.yav);
    DrawAxes(painter, frame, 14);
    const QPointF xavAt = frame.Map(belt.xav, 0);
    const QPointF yavAt = frame.Map(0, belt.yav);
    Label(painter, QPointF(xavAt.x() - 12, xavAt.y() + 18), "Xav", 13, kInk, true);
    Label(painter, QPointF(yavAt.x() - 34, yavAt.y() + 5), "Yav", 13, kInk, true);

    // Later drawing covers earlier: dots and guides, then the curves, the straight pieces, and RL
    // with its centre mark on top.
    painter.setPen(QPen(kInk, 1.3, Qt::DashLine));
    painter.drawPath(Curve(frame, belt, 1));
    painter.drawPath(Curve(frame, belt, -1));

    // Each straight limit is one polyline, its data points mapped into the frame one by one.
    painter.setPen(QPen(kBelt, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    for (const double sign : {1.0, -1.0}) {
        const auto pieces = StraightPieces(belt, sign);
        QPolygonF polyline;
        for (const QPointF& p : pieces) {
            polyline << frame.Map(p.x(), p.y());
        }
        painter.drawPolyline(polyline);
    }

    painter.setPen(QPen(kLine, 2.6, Qt::SolidLine, Qt::RoundCap));
    DrawSegment(painter, frame, 0.05, belt.Line(0.05), 0.95, belt.Line(0.95));
    DrawCentre(painter, frame, belt.xav, belt.yav, 4.5);

    const QPointF rlAt = frame.Map(0.95, belt.Line(0.95));
    Label(painter, QPointF(rlAt.x() + 8, rlAt.y() + 5), "RL", 15, kLine, true);
    const QPointF centreAt = frame.Map(belt.xav, belt.yav);
    Label(painter, QPointF(centreAt.x() + 12, centreAt.y() + 22), "(Xav, Yav)", 13, kInk, true);

    // Legend.
    const double ly = 392;
    painter.setPen(QPen(kInk, 1.3, Qt::DashLine));
    painter.drawLine(QPointF(70, ly), QPointF(110, ly));
    Label(painter, QPointF(118, ly + 5), "curved confidence limits", 13, kInk);
    painter.setPen(QPen(kBelt, 2.2));
    painter.drawLine(QPointF(300, ly), QPointF(340, ly));
    Label(painter, QPointF(348, ly + 5), "straight-line approximation", 13, kInk);
    return image;
}

} // namespace brekka::pictures
