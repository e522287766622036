#pragma once
// The tone output on the machine's audio device: each tone is a sine of its frequency and
// duration, generated into memory and handed to the device, which plays it on its own.

#include <QAudioDevice>
#include <QAudioFormat>
#include <QBuffer>
#include <QByteArray>
#include <memory>

#include "ui/OvToneQueue.h"

class QAudioSink;

class TOvToneAudio : public TOvToneOutput {
 public:
  explicit TOvToneAudio(const QAudioDevice& device);
  ~TOvToneAudio() override;

  void Start(const TOvTone& tone) override;
  void Stop() override;

  // The samples of a tone in the given format (mono or several channels, 16-bit, 32-bit or
  // float), with short ramps at both ends so that it starts and stops without a click.
  static QByteArray Samples(const TOvTone& tone, const QAudioFormat& format);
  // The format used on a device: 16-bit mono if it takes it, else its preferred format.
  static QAudioFormat FormatFor(const QAudioDevice& device);

 private:
  QAudioDevice fDevice;
  QAudioFormat fFormat;
  std::unique_ptr<QAudioSink> fSink;
  QByteArray fData;
  QBuffer fBuffer;
};
