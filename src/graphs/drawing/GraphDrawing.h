// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A planned graph drawn onto the 623 x 465 picture of the graphics tab, pixel by
// pixel without smoothing; the same drawing at any size and screen density, and
// the picture files of graphs: bitmap, PNG, SVG and PDF.
#include <QImage>
#include <QString>

#include "graphs/geometry/GraphFileFormat.h"
#include "graphs/geometry/GraphPlan.h"

class QPainter;

namespace brekka {

inline constexpr int kGraphWidth = 623;
inline constexpr int kGraphHeight = 465;

QColor InkColour(Ink ink);

// The grey border with titles and caption line, the plot area, axes, ticks and
// axis labels.
void DrawFrame(QPainter& painter, const GraphPlan& plan);
// The frame and then the plan's points, lines and texts, in order.
void DrawPlannedItems(QPainter& painter, const GraphPlan& plan);

// The graph of a function without breakpoint, the calculated-observed graph and
// the data plots; and the graph of a function with breakpoint. Both draw the whole
// picture from the plan (PlanGraph decides which one a graph needs).
QImage DrawSimpleGraph(const GraphPlan& plan);
QImage DrawBrokenLineGraph(const GraphPlan& plan);
// The one of the two the plan needs.
QImage DrawGraph(const GraphPlan& plan);
// The same drawing scaled into a picture of `pixels` (its proportions kept, centred
// on the grey of the border) and smoothed; exactly DrawGraph at 623 x 465.
QImage DrawGraphAtSize(const GraphPlan& plan, const QSize& pixels);
// For a screen of this device pixel ratio: as many pixels as the screen has under
// the 623 x 465 of the layout, so that the graph is sharp there.
QImage DrawGraphForScreen(const GraphPlan& plan, qreal devicePixelRatio);

// The drawing as an SVG document and as a one-page PDF document: lines as vectors
// and texts as text, `dpi` layout pixels to the inch.
QByteArray GraphSvg(const GraphPlan& plan, int dpi);
QByteArray GraphPdf(const GraphPlan& plan, int dpi);

// Writes the graph into `fileName` as `output` says; false (with a message in
// `error`) when the file cannot be written.
bool WriteGraphFile(const GraphPlan& plan, const QString& fileName, const GraphOutput& output,
                    QString* error);

// Replaces the file with `bytes` once they are complete. Refuses, naming the
// path, a symbolic link and anything but a regular file: a picture never goes
// through a link or over a folder or a device.
bool WriteWholeFile(const QByteArray& bytes, const QString& fileName, QString* error);

// Writes the picture as an uncompressed 24-bit Windows bitmap; false (with a
// message in `error`) when the file cannot be written. The file is replaced only
// once the new content is complete.
bool SaveGraphBitmap(const QImage& image, const QString& fileName, QString* error);
// The same as PNG.
bool SaveGraphPng(const QImage& image, const QString& fileName, QString* error);
// Reads a picture file for "Open graph"; a null image (with a message in `error`)
// when it cannot be read.
QImage LoadGraphPicture(const QString& fileName, QString* error);

} // namespace brekka
