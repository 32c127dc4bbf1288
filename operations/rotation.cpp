/*
 * Rotation and mirror items, each handing document::Run a routine that makes a new picture from
 * the current one. The horizontal mirror is built from the rotation and the vertical mirror.
 */
#include "rotation.h"

#include "document/operation.h"

namespace operations {

using imaging::DibHandle;

void RotateItem(document::Document& document, int clockwiseDegrees) {
    document::Run(document, {.routine = [clockwiseDegrees](DibHandle current) {
                      return imaging::RotateDIB(current, clockwiseDegrees);
                  }});
}

void VerticalMirror(document::Document& document) {
    document::Run(document,
                  {.routine = [](DibHandle current) { return imaging::MirrorDIB(current, -1); }});
}

void HorizontalMirror(document::Document& document) {
    // A quarter turn, then the vertical mirror, then 270 degrees back; each intermediate picture
    // is freed once the next is made, and a 0 from any step returns 0.
    document::Run(document, {.routine = [](DibHandle current) -> DibHandle {
                      const DibHandle turned = imaging::RotateDIB(current, 90);
                      if (turned == 0) return 0;
                      const DibHandle mirrored = imaging::MirrorDIB(turned, -1);
                      // Freed before the check on mirrored, so a failed mirror does not leave the
                      // turned picture behind.
                      imaging::DIBFree(turned);
                      if (mirrored == 0) return 0;
                      const DibHandle result = imaging::RotateDIB(mirrored, 270);
                      imaging::DIBFree(mirrored);
                      return result;
                  }});
}

} // namespace operations
