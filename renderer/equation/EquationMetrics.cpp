// renderer/equation/EquationMetrics.cpp: the metrics line.

#include "renderer/equation/EquationMetrics.h"

Ulvo::CWString FormatMetricsLine(int32_t baseline, int32_t left, int32_t top, int32_t right, int32_t bottom,
                                 int32_t scale) {
  if (scale < 1) scale = 1;
  Ulvo::CWString text;
  text.Format(u"%3d  %3d %3d  %3d %3d  %5d\n", baseline / scale, left / scale, top / scale, right / scale,
              bottom / scale, 0);
  return text;
}
