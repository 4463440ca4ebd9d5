#pragma once
// Views that show and draw nothing, for the computations of the windows run without them.
#include <string>

#include "earthrot/eclipse.h"
#include "observations/apparent_place.h"

namespace orv::bench {

struct NoPlaceView : ApparentPlaceView {
  void ShowDeltaT(double) override {}
  void ShowRow(PlaceRow, double, double) override {}
  void Trace(const char*) override {}
  void HeliocentricPicture() override {}
  void HorizonView() override {}
  void AberrationPoint(double, double, int, int, int) override {}
};

struct NoEclipseView : EclipseView {
  void GridRow(int, double, double, double, double) override {}
  void SiderealTimes(const std::string&, const std::string&) override {}
  void SolarHourAngle(const std::string&) override {}
  void Sunrise(const std::string&) override {}
  void Sunset(const std::string&) override {}
  void DrawHelioTrail(int) override {}
  void DrawHelioSightLines(int) override {}
  void KeepHelioEarth() override {}
  void DrawHorizonBodies() override {}
  void DrawSunMarks() override {}
  void DrawPlanetMarks() override {}
  void DrawUmbraMarks() override {}
  void DrawDlDbAxes() override {}
  void DrawSunRim() override {}
};

}  // namespace orv::bench
