#include "tools/window_tools_gui.h"

#include <QPointer>
#include <cmath>

#include "core/angles.h"
#include "platform/events.h"

namespace orv {

bool YieldStillLoaded(VbForm* form) {
  QPointer<VbForm> self(form);
  const std::string name = form->FormName();
  if (DoEvents() == 0) return false;
  return self && Forms::Find(name) == self.data();
}

namespace {
// Enough segments for a smooth arc at any radius the windows draw.
int Segments(double a1, double a2) { return std::max(8, static_cast<int>(std::ceil(std::fabs(a2 - a1) * 40))); }
double Sweep(double a1, double a2) { return AddTurnsWhileNegative(a2 - a1, 2 * M_PI); }
}  // namespace

void DrawArc(PictureBox* pic, double cx, double cy, double r, double a1, double a2, const QColor& color) {
  const double sweep = Sweep(a1, a2);
  const int n = Segments(0, sweep);
  double x0 = cx + r * std::cos(a1), y0 = cy + r * std::sin(a1);
  for (int i = 1; i <= n; ++i) {
    const double a = a1 + sweep * i / n;
    const double x1 = cx + r * std::cos(a), y1 = cy + r * std::sin(a);
    pic->Line(x0, y0, x1, y1, color);
    x0 = x1;
    y0 = y1;
  }
}

void FillSector(PictureBox* pic, double cx, double cy, double r, double a1, double a2, const QColor& color) {
  const double sweep = Sweep(a1, a2);
  // Radii one pixel apart at the rim leave no gaps.
  const double rimPixels = std::fabs(r * pic->Image().width() / pic->ScaleWidth()) * sweep;
  const int n = std::max(2, static_cast<int>(std::ceil(rimPixels * 2)));
  for (int i = 0; i <= n; ++i) {
    const double a = a1 + sweep * i / n;
    pic->Line(cx, cy, cx + r * std::cos(a), cy + r * std::sin(a), color);
  }
  DrawArc(pic, cx, cy, r, a1, a2, color);
}

void Disc(PictureBox* pic, double x, double y, double r, const QColor& color) {
  const int style = pic->FillStyle;
  const QColor fill = pic->FillColor;
  pic->FillStyle = 0;
  pic->FillColor = color;
  pic->Circle(x, y, r, color);
  pic->FillStyle = style;
  pic->FillColor = fill;
}

}  // namespace orv
