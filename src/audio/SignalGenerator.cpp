/*
 * Plays a test tone through OpenAL. TSignalGenerator owns one TOpenALThread, and that object's
 * worker thread does the playback. The public calls only change FCommand, FPaused or FFrequency
 * under FLock and wake the worker. Each round, the worker sleeps while paused, then acts on the
 * command: start queues two filled buffers and plays, refill replaces the buffers that have
 * played, and stop detaches the buffers and pauses. It then waits up to 100 ms. When there is no
 * device, every call still works, but Start refuses and nothing plays.
 */
#include "SignalGenerator.h"

#include <algorithm>
#include <chrono>

namespace bextor {

// Without a device FInitialized stays false, yet the worker is still started; it sleeps paused
// until the destructor sets FTerminated. The thread is created last so that it only sees fields
// that are already set.
TOpenALThread::TOpenALThread() : FSampleBuffer(static_cast<std::size_t>(kSamplesPerBuffer)) {
  FDevice = alcOpenDevice(nullptr);
  if (FDevice) {
    FContext = alcCreateContext(FDevice, nullptr);
    alcMakeContextCurrent(FContext);
    alGenBuffers(2, FBuffers);
    alGenSources(1, &FSource);
    alSourcef(FSource, AL_PITCH, 1.0f);
    alSourcef(FSource, AL_GAIN, 1.0f);
  }
  FInitialized = FDevice != nullptr;
  FWorker = std::thread([this] { Execute(); });
}

// The worker must be joined before Release, so that no OpenAL call on the source runs while the
// source is deleted. Release stops the source itself, so a stop the worker never handled still
// silences it.
TOpenALThread::~TOpenALThread() {
  Stop();
  {
    std::lock_guard lock(FLock);
    FTerminated = true;
  }
  FWake.notify_all();
  FWorker.join();
  Release();
}

bool TOpenALThread::IsInitialized() {
  std::lock_guard lock(FLock);
  return FInitialized;
}

// Clearing FPaused is what lets the wait in Execute return. Without a device, the command is left
// as it was.
bool TOpenALThread::Start() {
  {
    std::lock_guard lock(FLock);
    if (!FInitialized) return false;
    FCommand = cmdStart;
    FPaused = false;
  }
  FWake.notify_all();
  return true;
}

// Stop does not wake the worker; cmdStop is handled at the worker's next round, within about 100
// ms, and only then is the worker paused.
void TOpenALThread::Stop() {
  std::lock_guard lock(FLock);
  FCommand = cmdStop;
}

void TOpenALThread::SetFrequency(double frequency) {
  std::lock_guard lock(FLock);
  if (FInitialized && frequency != FFrequency) {
    FFrequency = frequency;
    FSignal.SetFrequency(frequency);
  }
}

// The lock is dropped while OpenAL works, so callers of Start, Stop and SetFrequency never wait on
// audio calls.
void TOpenALThread::Execute() {
  std::unique_lock lock(FLock);
  for (;;) {
    // Paused until a start; the predicate is checked under the lock, so a start that
    // comes while the worker goes to sleep is never lost.
    FWake.wait(lock, [this] { return !FPaused || FTerminated; });
    if (FTerminated) break;
    lock.unlock();
    int command = FCommand.load();
    if (command == cmdRefill) {
      RefillProcessed();
    } else if (command == cmdStart) {
      StartPlayback();
      FCommand.compare_exchange_strong(command, cmdRefill);  // unless a stop came meanwhile
    } else if (command == cmdStop) {
      StopPlayback();
      lock.lock();
      // The worker pauses only if the command is still the stop it handled. If a Start arrived
      // during StopPlayback, FCommand is cmdStart and FPaused is false, so the exchange fails and
      // the next round starts playback again.
      if (FCommand.compare_exchange_strong(command, cmdStopped)) FPaused = true;
      lock.unlock();
    }
    lock.lock();
    // This sets the refill poll rate: at 100 ms against 300 ms buffers, a played buffer is
    // refilled long before the other one runs out. Only termination cuts the wait short.
    FWake.wait_for(lock, std::chrono::milliseconds(100), [this] { return FTerminated; });
    if (FTerminated) break;
  }
}

void TOpenALThread::StartPlayback() {
  ALint queued = 0;
  alGetSourcei(FSource, AL_BUFFERS_QUEUED, &queued);
  if (queued > 0) return;  // a start while playing: the queue keeps going unbroken
  FillAndQueue(FBuffers[0]);
  FillAndQueue(FBuffers[1]);
  alSourcePlay(FSource);
}

void TOpenALThread::StopPlayback() {
  alSourceStop(FSource);
  alSourcei(FSource, AL_BUFFER, 0);  // detaches every queued buffer
}

// The size is in bytes, two per mono 16-bit sample: 14400 samples give 28800 bytes, which is 0.3 s
// at 48000 Hz. alBufferData copies the data, so FSampleBuffer can be reused for the next fill.
void TOpenALThread::FillAndQueue(ALuint buffer) {
  FSignal.Generate(FSampleBuffer.data(), FSamplesPerBuffer);
  alBufferData(buffer, AL_FORMAT_MONO16, FSampleBuffer.data(), FSamplesPerBuffer * 2, kSampleRate);
  alSourceQueueBuffers(FSource, 1, &buffer);
}

// Each played buffer is unqueued and refilled with the next samples from FSignal, so the waveform
// continues from where the previous buffer ended.
void TOpenALThread::RefillProcessed() {
  ALint processed = 0;
  alGetSourcei(FSource, AL_BUFFERS_PROCESSED, &processed);
  for (; processed > 0; --processed) {
    ALuint buffer = 0;
    alSourceUnqueueBuffers(FSource, 1, &buffer);
    FillAndQueue(buffer);
  }
  ALint state = 0, queued = 0;
  alGetSourcei(FSource, AL_SOURCE_STATE, &state);
  alGetSourcei(FSource, AL_BUFFERS_QUEUED, &queued);
  if (state != AL_PLAYING && queued > 0) alSourcePlay(FSource);  // recovers from an underrun
}

// Without a device no handles were created, so there is nothing to release.
void TOpenALThread::Release() {
  if (!FInitialized) return;
  alSourceStop(FSource);
  alDeleteSources(1, &FSource);
  alDeleteBuffers(2, FBuffers);
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(FContext);
  alcCloseDevice(FDevice);
}

// FState stays gsUnavailable unless a device opened. FFrequency starts at 0, so the call to
// SetFrequency(1000.0) always passes the frequency on to the thread.
TSignalGenerator::TSignalGenerator() : FThread(std::make_unique<TOpenALThread>()) {
  if (FThread->IsInitialized()) FState = gsReady;
  SetFrequency(1000.0);
}

TSignalGenerator::~TSignalGenerator() = default;

void TSignalGenerator::SetFrequency(double frequency) {
  // For example, 25000 becomes 20000. There is no lower bound here.
  frequency = std::min(frequency, kHighestFrequency);
  if (frequency == FFrequency) return;
  FFrequency = frequency;
  FThread->SetFrequency(frequency);
}

// FState changes only when the thread accepts the start.
bool TSignalGenerator::Start() {
  if (!FThread->Start()) return false;
  FState = gsPlaying;
  return true;
}

void TSignalGenerator::Stop() {
  FThread->Stop();
  FState = gsStopped;
}

}  // namespace bextor
