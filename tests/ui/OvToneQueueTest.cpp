#include "ui/OvToneQueue.h"

#include <gtest/gtest.h>

#include <QAudioFormat>
#include <QElapsedTimer>
#include <cstring>

#include "OvAcousticTestSupport.h"
#include "ui/OvAcousticClock.h"
#include "ui/OvToneAudio.h"

TEST(OvAcousticClockTest, SteppedTimersFireInTimeOrderAtTheirOwnMoments) {
  TOvAcousticClockStepped clock(1000);
  auto fast = clock.CreateTimer();
  auto slow = clock.CreateTimer();
  std::vector<std::pair<char, int64_t>> ticks;
  fast->SetInterval(300);
  slow->SetInterval(500);
  fast->OnTimer = [&] { ticks.push_back({'f', clock.NowMs()}); };
  slow->OnTimer = [&] {
    ticks.push_back({'s', clock.NowMs()});
    slow->Stop();  // a handler may stop its own timer
  };
  fast->Start();
  slow->Start();
  clock.Advance(1000);
  EXPECT_EQ(ticks, (std::vector<std::pair<char, int64_t>>{
                       {'f', 1300}, {'s', 1500}, {'f', 1600}, {'f', 1900}}));
  EXPECT_EQ(clock.NowMs(), 2000);
  EXPECT_FALSE(slow->Active());
  // Restarting counts the interval from now; a destroyed timer never fires.
  fast->Start();
  clock.Advance(299);
  EXPECT_EQ(ticks.size(), 4u);
  fast.reset();
  clock.Advance(10000);
  EXPECT_EQ(ticks.size(), 4u);
}

TEST(OvToneQueueTest, TonesPlayOneAfterAnotherWithoutWaiting) {
  TOvAcousticClockStepped clock;
  TOvToneRecorder output;
  TOvToneQueue queue(clock);
  queue.SetOutput(&output);
  queue.Play(650, 66);
  queue.Play(450, 66);
  queue.Play(650, 200);
  // Play returned at once: only the first sounds, the others wait their turn.
  EXPECT_EQ(output.Started, (std::vector<TOvTone>{{650, 66}}));
  EXPECT_TRUE(queue.Playing());
  EXPECT_EQ(queue.Pending(), 2);
  clock.Advance(65);
  EXPECT_EQ(output.Started.size(), 1u);
  clock.Advance(1);
  EXPECT_EQ(output.Started, (std::vector<TOvTone>{{650, 66}, {450, 66}}));
  clock.Advance(66);
  EXPECT_EQ(output.Started, (std::vector<TOvTone>{{650, 66}, {450, 66}, {650, 200}}));
  EXPECT_EQ(queue.Pending(), 0);
  clock.Advance(200);
  EXPECT_FALSE(queue.Playing());
  EXPECT_GE(output.Stopped, 1);
  // Nothing playing: a new tone starts at once; empty tones are ignored.
  queue.Play(850, 0);
  queue.Play(0, 200);
  EXPECT_EQ(output.Started.size(), 3u);
  queue.Play(850, 200);
  EXPECT_EQ(output.Started.back(), (TOvTone{850, 200}));
  queue.Play(450, 200);
  queue.Clear();
  clock.Advance(1000);
  EXPECT_EQ(output.Started.size(), 4u);
  EXPECT_FALSE(queue.Playing());
}

TEST(OvToneAudioTest, SamplesHoldTheToneForItsDurationInTheDeviceFormat) {
  struct TCase {
    QAudioFormat::SampleFormat Format;
    int Channels;
  } cases[] = {{QAudioFormat::Int16, 1},
               {QAudioFormat::Float, 2},
               {QAudioFormat::Int32, 2},
               {QAudioFormat::UInt8, 1}};
  for (const TCase& c : cases) {
    QAudioFormat format;
    format.setSampleRate(8000);
    format.setChannelCount(c.Channels);
    format.setSampleFormat(c.Format);
    const QByteArray data = TOvToneAudio::Samples({1000, 200}, format);
    EXPECT_EQ(data.size(), 1600 * c.Channels * format.bytesPerSample());
  }
  // 16-bit mono: silent at both ends, a sine of the tone's period in between.
  QAudioFormat format;
  format.setSampleRate(8000);
  format.setChannelCount(1);
  format.setSampleFormat(QAudioFormat::Int16);
  const QByteArray data = TOvToneAudio::Samples({1000, 100}, format);
  auto sample = [&](int i) {
    int16_t v;
    std::memcpy(&v, data.constData() + 2 * i, 2);
    return v;
  };
  EXPECT_EQ(sample(0), 0);
  EXPECT_EQ(sample(799), 0);
  EXPECT_GT(sample(402), 10000);   // a quarter period into the 51st cycle
  EXPECT_LT(sample(406), -10000);  // three quarters
  EXPECT_TRUE(TOvToneAudio::Samples({1000, 0}, format).isEmpty());
}

TEST(OvToneAudioTest, DefaultOutputNeverHoldsTheCaller) {
  // The machine's audio device, or a silent output where there is none: either way a tone
  // is handed over and the call returns long before the tone would have ended.
  std::unique_ptr<TOvToneOutput> output = OvToneOutputDefault();
  ASSERT_NE(output, nullptr);
  QElapsedTimer timer;
  timer.start();
  output->Start({850, 2000});
  output->Stop();
  EXPECT_LT(timer.elapsed(), 1000);
}
