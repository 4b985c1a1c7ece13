#pragma once
// Lines of text measured and rendered once per open font (a file at a size
// with an outline width) and string: the widths the word wrap asks for again
// and again, and the coverage of a rendered line, kept for the next label
// that shows the same line in the same font. The store is bounded: past its
// budget the older half is forgotten (what is still in use comes back into
// the newer half on its next look-up).
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace engine {

class TextRuns {
 public:
  // The coverage of one line, one byte a pixel, `width` x `height`.
  struct Coverage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> alpha;
  };

  static TextRuns& shared();

  // The width of `line` in `font` as SDL_ttf measures it (0 when empty or
  // when it cannot be measured).
  int width(TTF_Font* font, const std::string& line);
  // The line rendered in `font`, white on transparent; null when nothing
  // can be rendered. Valid until the next call.
  const Coverage* coverage(TTF_Font* font, const std::string& line);

  // What the store holds now, in bytes (approximately: lines, coverage and
  // a fixed cost an entry); at most one line above its budget of 2 MiB.
  std::size_t bytes() const { return newerBytes_ + olderBytes_; }

  // Forgets everything (fonts closed, or a test that wants a cold start).
  void clear();

  struct Counts {
    std::uint64_t measured = 0, widthHits = 0;
    std::uint64_t rendered = 0, coverageHits = 0;
  };
  Counts counts() const { return counts_; }

 private:
  struct Entry {
    int width = -1;  // -1: not measured yet
    bool rendered = false;
    Coverage coverage;
  };
  using Lines = std::unordered_map<std::string, Entry>;
  using Generation = std::unordered_map<TTF_Font*, Lines>;

  Entry& entry(TTF_Font* font, const std::string& line);

  // Look-ups search the newer generation, then the older one (an entry found
  // there moves up); when the newer one exceeds half the budget it becomes
  // the older one.
  Generation newer_, older_;
  std::size_t newerBytes_ = 0, olderBytes_ = 0;
  Counts counts_;
};

}  // namespace engine
