/*
 * Maps a colour index to a hex string: aciColorHex asks aciRgb for the colour, which takes 1 to 9
 * and 250 to 255 from tables and has hueColor compute the range between.
 */
#include "cadhost/aci_colors.h"

#include <cmath>
#include <cstdio>

namespace cadhost {
namespace {

struct Rgb {
  int r, g, b;
};

// Indexes 10 to 249: 24 hues 15 degrees apart, each in five brightnesses, full
// and half saturated.
Rgb hueColor(int index) {
  // Index 33 gives hue step 2 and shade 3, so value 165, low 82.5 and hue 30. That is halfway
  // through region 0, rising is 123.75, and the result is {165, 123, 82}.
  static const double kValues[] = {255, 165, 127, 76, 38};
  int hueStep = (index - 10) / 10;
  int shade = index % 10;
  double value = kValues[shade / 2];
  double low = (shade % 2) ? value / 2 : 0;
  double hue = hueStep * 15.0;
  double sector = hue / 60.0;
  int region = static_cast<int>(sector);
  double f = sector - region;
  double rising = low + (value - low) * f;
  double falling = value - (value - low) * f;
  double r, g, b;
  // In each region one channel stays high, one stays low and one ramps. The last hue, 345, falls
  // in region 5, the default.
  switch (region) {
    case 0: r = value; g = rising; b = low; break;
    case 1: r = falling; g = value; b = low; break;
    case 2: r = low; g = value; b = rising; break;
    case 3: r = low; g = falling; b = value; break;
    case 4: r = rising; g = low; b = value; break;
    default: r = value; g = low; b = falling; break;
  }
  return {static_cast<int>(r), static_cast<int>(g), static_cast<int>(b)};
}

Rgb aciRgb(int index) {
  static const Rgb kFirst[] = {{0, 0, 0},       {255, 0, 0},     {255, 255, 0},
                               {0, 255, 0},     {0, 255, 255},   {0, 0, 255},
                               {255, 0, 255},   {0, 0, 0},       {128, 128, 128},
                               {192, 192, 192}};
  static const Rgb kGrays[] = {{51, 51, 51},    {91, 91, 91},    {132, 132, 132},
                               {173, 173, 173}, {214, 214, 214}, {255, 255, 255}};
  // The index is the subscript, so entry 0 only fills the place before 1.
  if (index >= 1 && index <= 9) return kFirst[index];
  if (index >= 10 && index <= 249) return hueColor(index);
  if (index >= 250 && index <= 255) return kGrays[index - 250];
  return {0, 0, 0};
}

}  // namespace

std::string aciColorHex(int index) {
  Rgb c = aciRgb(index);
  // Seven characters and the terminating zero, which holds while each component is within 0 to
  // 255.
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r, c.g, c.b);
  return text;
}

}  // namespace cadhost
