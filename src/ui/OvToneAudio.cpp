/*
 * Picks a silent output or a device output, and renders each tone in full into memory for an audio
 * sink to play. Start stops any tone still sounding and renders the new one in the device's
 * format. It creates the sink on the first tone and feeds it from a buffer over the stored bytes.
 * Stop halts the sink and closes that buffer, so the next Start can reopen it.
 */
#include "ui/OvToneAudio.h"

#include <QAudioSink>
#include <QMediaDevices>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// A tone output that makes no sound (no audio device).
class TToneSilent : public TOvToneOutput {
 public:
  void Start(const TOvTone&) override {}
  void Stop() override {}
};

constexpr double kAmplitude = 0.4;  // of full scale
constexpr double kRampSeconds = 0.004;

}  // namespace

std::unique_ptr<TOvToneOutput> OvToneOutputDefault() {
  const QAudioDevice device = QMediaDevices::defaultAudioOutput();
  // Without an output device the queue still keeps time on a silent output.
  if (device.isNull()) return std::make_unique<TToneSilent>();
  return std::make_unique<TOvToneAudio>(device);
}

TOvToneAudio::TOvToneAudio(const QAudioDevice& device)
    : fDevice(device), fFormat(FormatFor(device)) {}

TOvToneAudio::~TOvToneAudio() {
  Stop();
}

QAudioFormat TOvToneAudio::FormatFor(const QAudioDevice& device) {
  QAudioFormat format;
  format.setSampleRate(44100);
  format.setChannelCount(1);
  format.setSampleFormat(QAudioFormat::Int16);
  // A null device keeps the requested 16-bit mono format.
  if (device.isNull() || device.isFormatSupported(format)) return format;
  return device.preferredFormat();
}

QByteArray TOvToneAudio::Samples(const TOvTone& tone, const QAudioFormat& format) {
  const int rate = format.sampleRate();
  const int channels = std::max(format.channelCount(), 1);
  const int bytes = format.bytesPerSample();
  if (rate <= 0 || bytes <= 0 || tone.Duration <= 0) return QByteArray();
  // Frame count from milliseconds: 44100 Hz for 250 ms gives 11025 frames.
  const int64_t frames = static_cast<int64_t>(rate) * tone.Duration / 1000;
  // The ramp is at least one frame, so the divisions below stay defined at low rates; at 44100 Hz
  // it spans about 176 frames.
  const double ramp = std::max(1.0, kRampSeconds * rate);
  QByteArray data(static_cast<qsizetype>(frames * channels * bytes), '\0');
  char* out = data.data();
  for (int64_t i = 0; i < frames; ++i) {
    // The envelope is 0 at the first and last frames and is capped at 1 in between.
    const double edge = std::min({1.0, i / ramp, (frames - 1 - i) / ramp});
    const double value =
        kAmplitude * edge * std::sin(2.0 * M_PI * tone.Frequency * static_cast<double>(i) / rate);
    // Every channel gets the same value; a sample format not listed keeps its zero bytes.
    for (int c = 0; c < channels; ++c, out += bytes) {
      switch (format.sampleFormat()) {
        case QAudioFormat::UInt8: {
          // Centred on 127.5, so a value of 0 rounds to 128.
          const uint8_t v = static_cast<uint8_t>(std::lround(127.5 + 127.0 * value));
          std::memcpy(out, &v, 1);
          break;
        }
        case QAudioFormat::Int16: {
          const int16_t v = static_cast<int16_t>(std::lround(32767.0 * value));
          std::memcpy(out, &v, 2);
          break;
        }
        case QAudioFormat::Int32: {
          const int32_t v = static_cast<int32_t>(std::lround(2147483647.0 * value));
          std::memcpy(out, &v, 4);
          break;
        }
        case QAudioFormat::Float: {
          const float v = static_cast<float>(value);
          std::memcpy(out, &v, 4);
          break;
        }
        default:
          break;
      }
    }
  }
  return data;
}

void TOvToneAudio::Start(const TOvTone& tone) {
  Stop();
  fData = Samples(tone, fFormat);
  if (fData.isEmpty()) return;
  // The sink is kept between tones and reused.
  if (!fSink) fSink = std::make_unique<QAudioSink>(fDevice, fFormat);
  // Stop above has closed the buffer, so its data can be replaced and the buffer reopened.
  fBuffer.setData(fData);
  if (!fBuffer.open(QIODevice::ReadOnly)) return;
  fSink->start(&fBuffer);
}

void TOvToneAudio::Stop() {
  if (fSink) fSink->stop();
  if (fBuffer.isOpen()) fBuffer.close();
}
