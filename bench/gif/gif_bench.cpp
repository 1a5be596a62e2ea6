// Speed of the GIF frame splitter on large animations, against baselines
// measured in the same run: giflib's DGifSlurp reading the same stream
// (counting should be at least 20 times as fast), one memcpy of the whole
// stream (cutting, which copies every byte once, should take at most twice
// as long), and memcpy of exactly the bytes that cutting writes, in the same
// pieces into blocks from the same allocator, timed in pairs with cutting
// (the fair baseline: cutting should take at most 1.3 times as long). Two
// sizes ten times apart show whether the cost grows linearly; counting must
// not allocate.
//
// Every timed iteration starts with the caches emptied, as when a load
// reads its stream fresh: the two sizes then compare like with like on any
// machine, instead of the small one running from the last-level cache.
#include <benchmark/benchmark.h>
#include <gif_lib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <string>

#include "big_animation.h"
#include "gif_stream_view.h"

// Every C++ allocation of the process is counted, so that a benchmark can
// tell how many happened inside its timed loop.
namespace {
std::atomic<long> g_allocations{0};
}

void* operator new(std::size_t size) {
  ++g_allocations;
  if (void* block = std::malloc(size ? size : 1)) return block;
  throw std::bad_alloc();
}
// The library's array forms come here.
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }

namespace {

constexpr int kSmallFrames = 1000;
constexpr int kLargeFrames = 10000;

// Frame streams go one after another into memory that was written before
// timing began, so that cutting is not charged for the first touch of
// fresh pages, which the memcpy baseline does not pay either.
class Arena final : public FrameBlockAllocator {
 public:
  explicit Arena(std::size_t capacity) : m_bytes(capacity, 1) {}
  unsigned char* Allocate(std::uint32_t size) override {
    if (size > m_bytes.size() - m_used) return nullptr;
    unsigned char* block = m_bytes.data() + m_used;
    m_used += size;
    return block;
  }
  void Reset() { m_used = 0; }

 private:
  std::vector<unsigned char> m_bytes;
  std::size_t m_used = 0;
};

struct Animation {
  explicit Animation(int frames)
      : bytes(MakeBigAnimation(frames)),
        frameCount(static_cast<std::uint32_t>(frames)),
        copy(bytes.size(), 1),
        arena(bytes.size() + frameCount * (GifStreamView(bytes.data(), Length()).HeadLength() + 1)) {}
  std::uint32_t Length() const { return static_cast<std::uint32_t>(bytes.size()); }

  std::vector<unsigned char> bytes;
  std::uint32_t frameCount;
  std::vector<unsigned char> copy;  // memcpy's destination
  Arena arena;
};

// Where one cut frame stream's span of frame blocks lies in the input.
struct FramePiece {
  std::uint32_t start;
  std::uint32_t length;
};

// Cuts every frame once and finds each stream's span in the input, in
// order: the copies that cutting makes, without the walk that finds them.
std::vector<FramePiece> PiecesOf(const Animation& animation) {
  GifStreamView stream(animation.bytes.data(), animation.Length());
  const std::uint32_t head = stream.HeadLength();
  ReusedFrameBuffer buffer;
  std::vector<FramePiece> pieces;
  auto searchFrom = animation.bytes.begin() + head;
  GifFrame frame;
  std::uint32_t streamLength = 0;
  while (const unsigned char* block = stream.CutNextFrame(buffer, frame, streamLength)) {
    const auto span = std::search(searchFrom, animation.bytes.end(), block + head,
                                  block + streamLength - 1);
    pieces.push_back({static_cast<std::uint32_t>(span - animation.bytes.begin()),
                      streamLength - head - 1});
    searchFrom = span + pieces.back().length;
  }
  return pieces;
}

// Reads memory twice the size of the largest cache.
void SweepCaches() {
  static std::vector<unsigned char> sweep = [] {
    std::size_t largest = 16u << 20;
    for (const auto& cache : benchmark::CPUInfo::Get().caches) {
      largest = std::max(largest, static_cast<std::size_t>(cache.size));
    }
    return std::vector<unsigned char>(2 * largest, 1);
  }();
  // Reads only: the caches are left holding clean lines, so the timed code
  // does not pay for writing the sweep back.
  unsigned sum = 0;
  for (std::size_t at = 0; at < sweep.size(); at += 64) sum += sweep[at];
  benchmark::DoNotOptimize(sum);
}

// The sweep, untimed.
void EmptyCaches(benchmark::State& state) {
  state.PauseTiming();
  SweepCaches();
  state.ResumeTiming();
}

// Made once for each size, on first use.
std::map<int, std::unique_ptr<Animation>> g_animations;

Animation& AnimationOf(int frames) {
  std::unique_ptr<Animation>& animation = g_animations[frames];
  if (!animation) animation = std::make_unique<Animation>(frames);
  return *animation;
}

double MegabytesOf(int frames) {
  const auto made = g_animations.find(frames);
  return made == g_animations.end() ? 0 : made->second->bytes.size() / 1e6;
}

void Count(benchmark::State& state) {
  const Animation& animation = AnimationOf(static_cast<int>(state.range(0)));
  GifStreamView stream(animation.bytes.data(), animation.Length());
  if (stream.CountFrames() != animation.frameCount) state.SkipWithError("wrong frame count");
  long allocations = 0;
  for (auto _ : state) {
    EmptyCaches(state);
    const long before = g_allocations;
    benchmark::DoNotOptimize(stream.CountFrames());
    allocations += g_allocations - before;
  }
  state.counters["allocations"] = static_cast<double>(allocations);
  state.SetBytesProcessed(state.iterations() * animation.bytes.size());
}

// Cuts every frame into the arena; the number of frames cut.
std::uint32_t CutAllFrames(Animation& animation, GifStreamView& stream) {
  animation.arena.Reset();
  stream.RewindToFirstBlock();
  GifFrame frame;
  std::uint32_t streamLength = 0;
  std::uint32_t cut = 0;
  while (stream.CutNextFrame(animation.arena, frame, streamLength)) ++cut;
  benchmark::ClobberMemory();
  return cut;
}

void Cut(benchmark::State& state) {
  Animation& animation = AnimationOf(static_cast<int>(state.range(0)));
  GifStreamView stream(animation.bytes.data(), animation.Length());
  std::uint32_t cut = 0;
  for (auto _ : state) {
    EmptyCaches(state);
    cut = CutAllFrames(animation, stream);
  }
  if (cut != animation.frameCount) state.SkipWithError("wrong number of frames cut");
  state.SetBytesProcessed(state.iterations() * animation.bytes.size());
}

void Memcpy(benchmark::State& state) {
  Animation& animation = AnimationOf(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    EmptyCaches(state);
    std::memcpy(animation.copy.data(), animation.bytes.data(), animation.bytes.size());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * animation.bytes.size());
}

// The bytes that cutting writes, in its pieces, into blocks of the arena.
void CopyPieces(Animation& animation, const std::vector<FramePiece>& pieces, std::uint32_t head) {
  const unsigned char* input = animation.bytes.data();
  animation.arena.Reset();
  for (const FramePiece& piece : pieces) {
    unsigned char* block = animation.arena.Allocate(head + piece.length + 1);
    std::memcpy(block, input, head);
    std::memcpy(block + head, input + piece.start, piece.length);
    block[head + piece.length] = 0x3B;  // trailer
  }
  benchmark::ClobberMemory();
}

double SecondsOf(void (*work)(Animation&, GifStreamView&, const std::vector<FramePiece>&),
                 Animation& animation, GifStreamView& stream,
                 const std::vector<FramePiece>& pieces) {
  SweepCaches();
  const auto start = std::chrono::steady_clock::now();
  work(animation, stream, pieces);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Cutting and the copy of its pieces in turns, each right after the other
// from emptied caches, so that the two of a pair meet the machine in the
// same state; the figure is the median of the pairs' ratios. (Timed one
// after the other as separate benchmarks, a burst of load on this shared
// machine fell on one side only, and the ratio swung between 1.2 and 2.6.)
// The time reported is the copy's.
void CutAgainstPieces(benchmark::State& state) {
  Animation& animation = AnimationOf(static_cast<int>(state.range(0)));
  GifStreamView stream(animation.bytes.data(), animation.Length());
  const std::vector<FramePiece> pieces = PiecesOf(animation);
  if (pieces.size() != animation.frameCount) state.SkipWithError("wrong number of pieces");
  const auto cut = [](Animation& a, GifStreamView& s, const std::vector<FramePiece>&) {
    CutAllFrames(a, s);
  };
  const auto copy = [](Animation& a, GifStreamView& s, const std::vector<FramePiece>& p) {
    CopyPieces(a, p, s.HeadLength());
  };
  std::vector<double> ratios;
  for (auto _ : state) {
    const double cutting = SecondsOf(cut, animation, stream, pieces);
    const double copying = SecondsOf(copy, animation, stream, pieces);
    ratios.push_back(cutting / copying);
    state.SetIterationTime(copying);
  }
  std::sort(ratios.begin(), ratios.end());
  state.counters["cut_per_copy"] = ratios.empty() ? 0 : ratios[ratios.size() / 2];
  state.SetBytesProcessed(state.iterations() * animation.bytes.size());
}

struct MemoryReader {
  const unsigned char* at;
  std::size_t left;
};

int ReadFromMemory(GifFileType* gif, GifByteType* target, int wanted) {
  auto* reader = static_cast<MemoryReader*>(gif->UserData);
  const std::size_t given = std::min<std::size_t>(static_cast<std::size_t>(wanted), reader->left);
  std::memcpy(target, reader->at, given);
  reader->at += given;
  reader->left -= given;
  return static_cast<int>(given);
}

void GiflibSlurp(benchmark::State& state) {
  const Animation& animation = AnimationOf(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    EmptyCaches(state);
    MemoryReader reader{animation.bytes.data(), animation.bytes.size()};
    int error = 0;
    GifFileType* gif = DGifOpen(&reader, ReadFromMemory, &error);
    if (!gif) {
      state.SkipWithError("giflib could not open the stream");
      break;
    }
    const bool read = DGifSlurp(gif) == GIF_OK && gif->ImageCount == static_cast<int>(animation.frameCount);
    DGifCloseFile(gif, &error);
    if (!read) {
      state.SkipWithError("giflib could not read the stream");
      break;
    }
  }
  state.SetBytesProcessed(state.iterations() * animation.bytes.size());
}

BENCHMARK(Count)->Arg(kSmallFrames)->Arg(kLargeFrames)->Unit(benchmark::kMillisecond);
BENCHMARK(Cut)->Arg(kSmallFrames)->Arg(kLargeFrames)->Unit(benchmark::kMillisecond);
BENCHMARK(Memcpy)->Arg(kSmallFrames)->Arg(kLargeFrames)->Unit(benchmark::kMillisecond);
BENCHMARK(CutAgainstPieces)->Arg(kSmallFrames)->Arg(kLargeFrames)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(GiflibSlurp)->Arg(kSmallFrames)->Arg(kLargeFrames)->Unit(benchmark::kMillisecond);

// The console table, then the ratios against the baselines of the same run.
// A reporter of its own takes no colour from the command line: it has none,
// so that a log holds no terminal codes.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  RatioReporter() : ConsoleReporter(OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    // With repetitions, the median stands for the benchmark; it comes
    // after the single runs.
    for (const Run& run : runs) {
      const bool single = run.run_type == Run::RT_Iteration;
      if (run.error_occurred || !(single || run.aggregate_name == "median")) continue;
      const std::string name = run.run_name.str();
      m_seconds[name] = run.GetAdjustedRealTime();
      const auto allocations = run.counters.find("allocations");
      if (allocations != run.counters.end()) m_allocations[name] = allocations->second.value;
      const auto pairRatio = run.counters.find("cut_per_copy");
      if (pairRatio != run.counters.end()) m_pairRatios[name] = pairRatio->second.value;
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\nratios against baselines of this run:\n");
    for (int frames : {kSmallFrames, kLargeFrames}) {
      const std::string n = "/" + std::to_string(frames);
      std::printf("  %5d frames, %5.1f MB: counting %7.1fx as fast as DGifSlurp (goal >= 20)\n",
                  frames, MegabytesOf(frames), Ratio("GiflibSlurp" + n, "Count" + n));
      std::printf("  %5d frames, %5.1f MB: cutting  %7.2fx the time of one memcpy  (goal <= 2)\n",
                  frames, MegabytesOf(frames), Ratio("Cut" + n, "Memcpy" + n));
    }
    const std::string small = "/" + std::to_string(kSmallFrames);
    const std::string large = "/" + std::to_string(kLargeFrames);
    const double smallMegabytes = MegabytesOf(kSmallFrames);
    std::printf("  %.1fx the bytes takes: counting %.1fx, cutting %.1fx, memcpy %.1fx, DGifSlurp %.1fx"
                " (linear: about the same)\n",
                smallMegabytes > 0 ? MegabytesOf(kLargeFrames) / smallMegabytes : 0,
                Ratio("Count" + large, "Count" + small), Ratio("Cut" + large, "Cut" + small),
                Ratio("Memcpy" + large, "Memcpy" + small),
                Ratio("GiflibSlurp" + large, "GiflibSlurp" + small));
    for (const std::string& n : {small, large}) {
      const auto found = m_allocations.find("Count" + n);
      if (found != m_allocations.end()) {
        std::printf("  allocations while counting%s: %.0f (goal 0)\n", n.c_str(), found->second);
      }
    }
    for (int frames : {kSmallFrames, kLargeFrames}) {
      const std::string n = "/" + std::to_string(frames);
      const auto pair = m_pairRatios.find("CutAgainstPieces" + n + "/manual_time");
      std::printf("  %5d frames, %5.1f MB: cutting  %7.2fx the time of memcpy of its pieces,"
                  " median of paired runs (goal <= 1.3)\n",
                  frames, MegabytesOf(frames), pair == m_pairRatios.end() ? 0 : pair->second);
    }
  }

 private:
  // How many times the time of `numerator` the time of `denominator` is;
  // 0 when either did not run.
  double Ratio(const std::string& numerator, const std::string& denominator) const {
    const auto top = m_seconds.find(numerator);
    const auto bottom = m_seconds.find(denominator);
    if (top == m_seconds.end() || bottom == m_seconds.end()) return 0;
    return top->second / bottom->second;
  }

  std::map<std::string, double> m_seconds;
  std::map<std::string, double> m_allocations;
  std::map<std::string, double> m_pairRatios;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
