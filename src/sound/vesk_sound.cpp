#include "sound/vesk_sound.h"

#include <cstdarg>
#include <cstdio>

#include "sound/audio_file_factory.h"
#include "sound/sound_buffer.h"

namespace {
// Never destroyed: the device owner logs from its own destructor at exit.
CVeskSound::LogSink& Sink() {
  static auto* sink = new CVeskSound::LogSink;
  return *sink;
}
}  // namespace

CVeskSound::CVeskSound() = default;

CVeskSound::~CVeskSound() { Destroy(); }

CVeskSound& GetVeskSound() {
  static CVeskSound sound;
  return sound;
}

void CVeskSound::SetLogSink(LogSink sink) { Sink() = std::move(sink); }

bool CVeskSound::Init() {
  if (DeviceObject) {
    Log("VeskSound: Error! Already initialized\n");
    return false;
  }
  Log("VeskSound: 初期化処理開始");
  DeviceObject = host::OpenSoundDevice();
  if (!DeviceObject) {
    Log("VeskSound: Error! DirectSoundオブジェクトの生成に失敗しました。\n");
    return false;
  }
  // The device mixes to 44100 Hz 16-bit stereo itself; the primary buffer is
  // its master volume.
  PrimaryReady = true;
  SetPrimaryVolumeFull();
  Log("VeskSound: 初期化処理完了");
  return true;
}

void CVeskSound::SetPrimaryVolumeFull() {
  if (DeviceObject && PrimaryReady) DeviceObject->SetMasterVolume(host::kFullVolume);
}

CVeskSoundBuffer* CVeskSound::CreateBuffer(const char* path, int32_t loop_start_ms, bool streaming) {
  CTIAudioFile* reader = GetAudioFileFactory().CreateByExtension(GetFileExtension(path));
  if (!reader) {
    Log("VeskSound: Error! 未登録の拡張子です。フォーマット判別が行えません。\"%s\"の読み込みは失敗しました。",
        path ? path : "");
    return nullptr;
  }
  // A file in a format the device cannot play is refused as one that does
  // not open, rather than loaded as a silent sound.
  const bool opened = reader->Open(path);
  if (!opened || !host::PlaysFormat(DeviceFormat(*reader->GetFormat()))) {
    Log("VeskSound: Error! ファイルを開けません。\"%s\"の読み込みは失敗しました。", path ? path : "");
    if (opened) reader->Close();
    delete reader;
    return nullptr;
  }
  // A negative loop start would read as a reader's position code.
  if (loop_start_ms < 0) loop_start_ms = 0;
  enum class Kind { kSimple, kRepeat, kStream } kind;
  if (streaming && reader->GetLengthMs() >= kMinStreamMs) {
    kind = Kind::kStream;
  } else {
    if (streaming) {
      Log("VeskSound: Warning! %d秒未満のファイルをストリーミング再生することはできません。\"%s\"の読み込みは非ストリーミングモードで行います。",
          static_cast<int>(kMinStreamMs / 1000), path);
    }
    kind = loop_start_ms != 0 ? Kind::kRepeat : Kind::kSimple;
  }
  if (!DeviceObject) {
    delete reader;
    return nullptr;
  }
  switch (kind) {
    case Kind::kStream:
      return new CVeskSoundStreamBuffer(*DeviceObject, reader, loop_start_ms);
    case Kind::kRepeat:
      return new CVeskSoundRepeatBuffer(*DeviceObject, reader, loop_start_ms);
    case Kind::kSimple:
      break;
  }
  return new CVeskSoundSimpleBuffer(*DeviceObject, reader);
}

void CVeskSound::Log(const char* format, ...) {
  const LogSink& sink = Sink();
  if (!LogSwitch && !sink) return;
  char line[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  if (LogSwitch && !LogPath.empty()) {
    if (std::FILE* f = std::fopen(LogPath.c_str(), "a")) {
      std::fprintf(f, "%s\n", line);
      std::fclose(f);
    }
  }
  if (sink) sink(line);
}

void CVeskSound::Destroy() {
  if (!DeviceObject) return;
  Log("VeskSound: 終了処理開始");
  ReleaseDevice();
  Log("VeskSound: 終了処理完了");
}

void CVeskSound::ReleaseDevice() {
  DeviceObject.reset();
  PrimaryReady = false;
}
