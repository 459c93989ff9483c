// SPDX-License-Identifier: GPL-3.0-or-later
#include "Figures.h"
#include "Sketch.h"

#include <array>
#include <functional>

namespace brekka::pictures {
namespace {

// One panel of the figure: a model curve, optionally split at a breakpoint into two functions.
struct TypePanel {
    int type;
    const char* text;
    double bp;                           // below 0: no breakpoint
    std::function<double(double)> left;  // the function left of BP (or everywhere)
    std::function<double(double)> right; // the function right of BP
};

// Panels are listed in type order. Types 0 and 1 have no breakpoint and a null right function,
// which DrawPanel never calls when bp is below 0.
std::array<TypePanel, 7> Panels() {
    return {{
        {0, "horizontal line: no relation", -1, [](double) { return 0.5; }, nullptr},
        {1, "one sloping line", -1, [](double x) { return 0.15 + 0.65 * x; }, nullptr},
        {2, "two connected sloping lines", 0.55, [](double x) { return 0.12 + 1.05 * x; },
         [](double x) { return 0.7 - 0.75 * (x - 0.55); }},
        {3, "horizontal, then sloping", 0.45, [](double) { return 0.25; },
         [](double x) { return 0.25 + 1.15 * (x - 0.45); }},
        {4, "sloping, then horizontal", 0.55, [](double x) { return 0.12 + 1.25 * x; },
         [](double) { return 0.8375; }},
        {5, "two horizontal lines", 0.5, [](double) { return 0.3; }, [](double) { return 0.72; }},
        {6, "two disconnected lines", 0.5, [](double x) { return 0.15 + 0.8 * x; },
         [](double x) { return 0.85 - 0.6 * (x - 0.5); }},
    }};
}

// The frame sits 34 units in from the left, leaving room for the Y label drawn 22 units left of
// the axis. It spans rows 58 to 180, leaving 40 units below for the BP label and X.
void DrawPanel(QPainter& painter, const TypePanel& panel, const QRectF& cell) {
    painter.setPen(kInk);
    painter.setFont(TextFont(15, true));
    painter.drawText(QRectF(cell.left(), cell.top() + 6, cell.width(), 20), Qt::AlignHCenter,
                     QString("Type %1").arg(panel.type));
    painter.setFont(TextFont(12));
    painter.drawText(QRectF(cell.left(), cell.top() + 26, cell.width(), 18), Qt::AlignHCenter,
                     panel.text);

    const Frame frame(QRectF(cell.left() + 34, cell.top() + 58, cell.width() - 64, 122));
    // Each type gets its own seed (type 0 gives 17, type 6 gives 203), so panels differ from each
    // other but repeat from run to run.
    Scatter scatter(17u + static_cast<unsigned>(panel.type) * 31u);
    // Uses left below the breakpoint and right at or above it; without a breakpoint, left applies
    // everywhere.
    const auto f = [&panel](double x) {
        return (panel.bp < 0 || x < panel.bp) ? panel.left(x) : panel.right(x);
    };
    // Sixteen slots of width 0.06 span 0.02..0.98. Each dot moves at most ±0.024 within its slot,
    // so the x values stay in order, and each lies up to 0.07 above or below the curve.
    DrawDots(painter, frame, scatter.Around(f, 0.02, 0.98, 16, 0.07), 2.2);
    if (panel.bp >= 0) {
        DrawVertical(painter, frame, panel.bp, "BP", 12, kGuide);
    }
    DrawAxes(painter, frame, 12);

    // The model line is drawn after the dots, guide and axes, so it lies on top of them.
    painter.setPen(QPen(kLine, 2.6, Qt::SolidLine, Qt::RoundCap));
    if (panel.bp < 0) {
        DrawSegment(painter, frame, 0.02, panel.left(0.02), 0.98, panel.left(0.98));
    } else {
        // Each side is evaluated at the breakpoint with its own function, so a jump between the
        // two (as in types 5 and 6) shows as a gap.
        DrawSegment(painter, frame, 0.02, panel.left(0.02), panel.bp, panel.left(panel.bp));
        DrawSegment(painter, frame, panel.bp, panel.right(panel.bp), 0.98, panel.right(0.98));
    }
}

void DrawLegend(QPainter& painter, const QRectF& cell) {
    // The legend fills the eighth cell, column 3 of row 1, which no panel uses.
    const QRectF box = cell.adjusted(14, 30, -10, -30);
    painter.setPen(QPen(kGuide, 1));
    painter.setBrush(QColor(246, 246, 246));
    painter.drawRoundedRect(box, 6, 6);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(kInk);
    painter.setFont(TextFont(12));
    const QStringList lines{"Y  : dependent variable",
                            "X  : independent variable",
                            "BP : breakpoint",
                            "",
                            "Types 2, 3 and 4 are",
                            "calculated with two methods.",
                            "",
                            "Dots: observations"};
    // Eight lines of 18 units take 144 of the box's 160-unit height, starting 12 units down.
    double y = box.top() + 12;
    for (const QString& line : lines) {
        painter.drawText(QRectF(box.left() + 12, y, box.width() - 16, 18), Qt::AlignLeft, line);
        y += 18;
    }
}

} // namespace

QImage DrawTypes() {
    QImage image = NewCanvas(820, 440);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const double width = 205;
    const double height = 220;
    const auto panels = Panels();
    // Four columns of 205 and two rows of 220 exactly fill the 820 by 440 canvas.
    for (std::size_t i = 0; i < panels.size(); ++i) {
        // Column is i % 4 and row is i / 4, so panel 4 starts row 1 at column 0, and panel 6 lands
        // in column 2.
        const QRectF cell(static_cast<double>(i % 4) * width, static_cast<double>(i / 4) * height,
                          width, height);
        DrawPanel(painter, panels[i], cell);
    }
    DrawLegend(painter, QRectF(3 * width, height, width, height));
    // Grey separators are drawn last, inset 8 units from the canvas edges: vertical lines at 205,
    // 410 and 615, and one horizontal line at 220.
    painter.setPen(QPen(QColor(215, 215, 215), 1));
    for (int column = 1; column < 4; ++column) {
        painter.drawLine(QPointF(column * width, 8), QPointF(column * width, 432));
    }
    painter.drawLine(QPointF(8, height), QPointF(812, height));
    return image;
}

} // namespace brekka::pictures
