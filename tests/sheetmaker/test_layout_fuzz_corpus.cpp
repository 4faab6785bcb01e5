// Replays the layout fuzzing corpus under the ordinary build: every layout file that once crashed the
// reader, its check or the geometry of an accepted layout, or found new paths there, keeps going through.
#include <gtest/gtest.h>

#include "../fuzz/CorpusReplay.h"
#include "../fuzz/FuzzLayout.h"

namespace {

TEST(LayoutFuzzCorpus, ReaderCheckAndGeometry) { fuzz::Replay("layout", fuzz::Layout); }

}  // namespace
