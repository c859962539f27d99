/*
 * Reduces each frame a driver runs to 64-bit hashes, so that two runs can be compared frame by
 * frame. A trace hooks itself into the driver's after-frame call and the sound observer; sounds
 * gather in one file-wide list until the frame's record folds them in and empties it. The record
 * hashes sounds and game state first, keeps that value, then goes on with the drawing for the full
 * one.
 */
#include "frame_trace.h"

#include <cstring>
#include <typeinfo>

#include "field/field_map.h"
#include "field/player_object.h"
#include "game/game_frame.h"
#include "game/game_state.h"
#include "game/sound_helpers.h"
#include "host/render_device.h"
#include "ui/menu_service.h"

namespace testing_support {

namespace {

// FNV-1a.
class Hash {
 public:
  void Add(const void* data, size_t size) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i) {
      hash_ ^= bytes[i];
      hash_ *= 1099511628211ull;
    }
  }
  // Hashes the object's raw bytes, so T must have no padding, or equal values could give different
  // hashes.
  template <typename T>
  void Add(T value) {
    Add(&value, sizeof value);
  }
  void Add(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    Add(bits);
  }
  void Add(double value) {
    uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    Add(bits);
  }
  uint64_t Value() const { return hash_; }

 private:
  uint64_t hash_ = 14695981039346656037ull;
};

// The sounds asked for since the last frame was recorded.
std::vector<int32_t> heard;

// Each sound takes two entries, kind then number, and the order of the sounds counts in the hash
// too.
void Hear(char kind, int32_t number) {
  heard.push_back(kind);
  heard.push_back(number);
}

}  // namespace

uint64_t HashFrameDrawing(FrameDriver& driver) {
  Hash h;
  if (host::RecordingDevice* recorder = driver.Recorder()) {
    for (const host::RecordingDevice::Call& call : recorder->Calls()) {
      h.Add(static_cast<int>(call.op));
      h.Add(call.target);
      h.Add(call.color);
      // Other calls add only op, target and colour; state and vertices are hashed for draws alone.
      if (call.op != host::RecordingDevice::Op::Draw) continue;
      const host::DrawState& s = call.state;
      h.Add(static_cast<int>(s.src_blend));
      h.Add(static_cast<int>(s.dst_blend));
      h.Add(static_cast<int>(s.color_op));
      h.Add(static_cast<int>(s.cull));
      h.Add(static_cast<int>(s.address));
      h.Add(s.texture);
      for (const host::Vertex& v : call.v) {
        h.Add(v.x);
        h.Add(v.y);
        h.Add(v.z);
        h.Add(v.rhw);
        h.Add(v.color);
        h.Add(v.u);
        h.Add(v.v);
      }
    }
  }
  for (const FrameDriver::Text& t : driver.DrawnTexts()) {
    h.Add(t.x);
    h.Add(t.y);
    h.Add(t.slot);
    h.Add(t.colour);
    h.Add(t.text.data(), t.text.size());
  }
  return h.Value();
}

// The driver is held by reference and called again in the destructor, so it must outlive the
// trace.
FrameTrace::FrameTrace(FrameDriver& driver) : driver_(driver) {
  heard.clear();
  SetSoundCallObserver(Hear);
  driver_.AfterEachFrame([this](FrameDriver& d) { Record(d); });
}

FrameTrace::~FrameTrace() {
  driver_.AfterEachFrame(nullptr);
  SetSoundCallObserver(nullptr);
}

void FrameTrace::Record(FrameDriver& driver) {
  Hash h;
  h.Add(heard.data(), heard.size() * sizeof heard[0]);
  heard.clear();
  const GameStateRecord& s = GameState;
  h.Add(SceneState);
  h.Add(FieldMap.number);
  if (CPlayerObject* leader = FieldLeader()) {
    h.Add(leader->x);
    h.Add(leader->y);
    h.Add(leader->z);
    h.Add(leader->GetDirection());
  }
  for (int32_t value : {s.CurrentMonth, s.PreviousMonth, s.Month, s.Money, s.ProgressFlags, s.CurrentBGM})
    h.Add(value);
  h.Add(s.PartySlots, sizeof s.PartySlots);
  for (const CMenuData* menu = MenuRoot->Child; menu != nullptr; menu = menu->Child) {
    // The name of the dynamic type stands for the menu; its address could differ from run to run.
    const char* name = typeid(*menu).name();
    h.Add(name, std::strlen(name));
    h.Add(menu->State);
  }
  states_.push_back(h.Value());
  h.Add(HashFrameDrawing(driver));
  frames_.push_back(h.Value());
  scenes_.push_back(SceneState);
}

int FirstDifference(const FrameTrace& a, const FrameTrace& b) {
  const size_t n = std::min(a.Frames().size(), b.Frames().size());
  for (size_t i = 0; i < n; ++i)
    if (a.Frames()[i] != b.Frames()[i]) return static_cast<int>(i) + 1;
  // Equal up to the end of the shorter one: with 5 and 7 frames the answer is 6, the first frame
  // only one trace has.
  return a.Frames().size() == b.Frames().size() ? 0 : static_cast<int>(n) + 1;
}

}  // namespace testing_support
