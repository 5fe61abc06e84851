// libFuzzer target: the deck project reader. A project that loads must save to bytes that
// load back to the same project, and every stored crop, cut to a picture, must stay on it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "DeckProject.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  DeckProject project;
  if (!project.LoadFromBytes(std::span(data, size))) {
    if (!(project == DeckProject())) std::abort();  // a failed load leaves the project as it was
    return 0;
  }
  DeckProject again;
  if (!again.LoadFromBytes(project.SaveToBytes()) || !(again == project)) std::abort();
  for (int i = 0; i < DeckProject::kRecordCount; ++i) {
    const Rect cut = project.GetRecord(i).CropWithin(640, 480);
    if (!cut.IsEmpty() && (cut.left < 0 || cut.top < 0 || cut.right > 640 || cut.bottom > 480)) {
      std::abort();
    }
  }
  return 0;
}
