// A small RFC 3986 parser answering the uriparser calls of <uriparser/Uri.h>.
// Every part of a parsed URI lives in storage owned by the UriUriA (its
// `reserved` pointer), so the caller's text may go away after the parse.
#include "uriparser/Uri.h"

#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Parts {
  std::optional<std::string> scheme;
  std::optional<std::string> userinfo;
  std::optional<std::string> host;  // an IP literal without its brackets
  bool ip6 = false;
  std::optional<std::string> port;
  bool absolute_path = false;  // no authority, path begins with "/"
  std::vector<std::string> segments;
  std::optional<std::string> query;
  std::optional<std::string> fragment;
};

// The heap block a parsed UriUriA owns through `reserved`; `nodes` is the linked segment list,
// whose text ranges point into the strings of `parts.segments`, so publish must rebuild it
// whenever those strings change.
struct Storage {
  Parts parts;
  std::vector<UriPathSegmentA> nodes;
  UriIp6 ip6{};
};

bool is_alpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_hex(char c) { return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
bool is_unreserved(char c) { return is_alpha(c) || is_digit(c) || c == '-' || c == '.' || c == '_' || c == '~'; }
// std::strchr also matches the string's terminating NUL, so '\0' is excluded by hand.
bool is_sub_delim(char c) { return std::strchr("!$&'()*+,;=", c) != nullptr && c != '\0'; }
bool is_pchar(char c) { return is_unreserved(c) || is_sub_delim(c) || c == ':' || c == '@'; }

// Keeps one cursor, at_, which moves forward through scheme, authority, path, query and fragment
// in that order; each step leaves at_ just past what it accepted, and a failing step records
// error_at_.
class Parser {
 public:
  Parser(const char* first, const char* last) : at_(first), end_(last) {}

  // Parses the whole text; nullopt with `error_at` set on a syntax error.
  std::optional<Parts> run() {
    Parts parts;
    const char* scan = at_;
    // A scheme is a letter, then letters, digits, "+", "-" or ".", ended by ":"; without the ":",
    // at_ stays put and the text is read again as a relative reference, so "a/b" gets no scheme.
    if (scan != end_ && is_alpha(*scan)) {
      while (scan != end_ && (is_alpha(*scan) || is_digit(*scan) || *scan == '+' || *scan == '-' || *scan == '.')) {
        ++scan;
      }
      if (scan != end_ && *scan == ':') {
        parts.scheme.emplace(at_, scan);
        at_ = scan + 1;
      }
    }
    bool authority = false;
    // An authority exists only when "//" follows the scheme, or opens the text when there is no
    // scheme.
    if (end_ - at_ >= 2 && at_[0] == '/' && at_[1] == '/') {
      at_ += 2;
      authority = true;
      if (!parse_authority(parts)) return std::nullopt;
    }
    if (!parse_path(parts, authority)) return std::nullopt;
    if (at_ != end_ && *at_ == '?') {
      ++at_;
      parts.query = parse_tail(false);
      if (!parts.query) return std::nullopt;
    }
    if (at_ != end_ && *at_ == '#') {
      ++at_;
      parts.fragment = parse_tail(true);
      if (!parts.fragment) return std::nullopt;
    }
    // Anything left over is a character no part accepts, e.g. "x#a#b": the fragment stops at the
    // second "#", and the error points there.
    if (at_ != end_) return fail(at_);
    return parts;
  }

  const char* error_at() const { return error_at_; }

 private:
  // Returns nullopt_t so that run() can write `return fail(at_)` in place of an optional.
  std::nullopt_t fail(const char* where) {
    error_at_ = where;
    return std::nullopt;
  }

  // A percent-encoding must be "%" and two hex digits.
  // On failure the error is at the first character that is not a hex digit.
  bool pct_ok(const char* p) {
    // Looks at the two characters after "%"; for "%4" at the end of the text the error lands on
    // end_. Callers then skip the two digits with += 2, and their loop's ++ steps past the last
    // one.
    for (const char* digit = p + 1; digit != p + 3; ++digit) {
      if (digit == end_ || !is_hex(*digit)) {
        error_at_ = digit;
        return false;
      }
    }
    return true;
  }

  // The authority runs to the first "/", "?" or "#", or to the end; the first "@" inside that span
  // ends the userinfo.
  bool parse_authority(Parts& parts) {
    const char* stop = at_;
    while (stop != end_ && *stop != '/' && *stop != '?' && *stop != '#') ++stop;
    const char* at_sign = nullptr;
    for (const char* p = at_; p != stop; ++p) {
      if (*p == '@') {
        at_sign = p;
        break;
      }
    }
    if (at_sign != nullptr) {
      for (const char* p = at_; p != at_sign; ++p) {
        if (*p == '%') {
          if (!pct_ok(p)) return false;
          p += 2;
        } else if (!is_unreserved(*p) && !is_sub_delim(*p) && *p != ':') {
          error_at_ = p;
          return false;
        }
      }
      parts.userinfo.emplace(at_, at_sign);
      at_ = at_sign + 1;
    }
    const char* host_end = at_;
    // An IP literal is bracketed; the host keeps the text between the brackets. A missing "]" is
    // reported at the authority's end, and an invalid literal at the "]".
    if (at_ != stop && *at_ == '[') {
      const char* close = at_;
      while (close != stop && *close != ']') ++close;
      if (close == stop) {
        error_at_ = stop;
        return false;
      }
      std::string_view literal(at_ + 1, static_cast<std::size_t>(close - at_ - 1));
      if (valid_ip_future(literal)) {
        parts.host.emplace(literal);
      } else if (valid_ip6(literal)) {
        parts.host.emplace(literal);
        parts.ip6 = true;
      } else {
        error_at_ = close;
        return false;
      }
      host_end = close + 1;
    } else {
      // A registered name ends at the first ":", where the port begins; an unbracketed IPv6
      // address fails here at its first ":"-separated part's second character class check, since
      // ":" is not allowed in a name.
      while (host_end != stop && *host_end != ':') {
        if (*host_end == '%') {
          if (!pct_ok(host_end)) return false;
          host_end += 2;
        } else if (!is_unreserved(*host_end) && !is_sub_delim(*host_end)) {
          error_at_ = host_end;
          return false;
        }
        ++host_end;
      }
      parts.host.emplace(at_, host_end);
    }
    // After the host only ":" and a port may follow, e.g. "[::1]x" fails at "x". The port is
    // digits only with no range check, and may be empty: "h:" yields port "".
    if (host_end != stop) {
      if (*host_end != ':') {
        error_at_ = host_end;
        return false;
      }
      const char* digit = host_end + 1;
      for (const char* p = digit; p != stop; ++p) {
        if (!is_digit(*p)) {
          error_at_ = p;
          return false;
        }
      }
      parts.port.emplace(digit, stop);
    }
    at_ = stop;
    return true;
  }

  // "v", hex digits, ".", then unreserved, sub-delims or ":".
  static bool valid_ip_future(std::string_view text) {
    // The shortest valid text is "v1.x", four characters. i == 1 means no hex digit followed the
    // "v", and i >= size - 1 means the "." is missing or is the last character.
    if (text.size() < 4 || (text[0] != 'v' && text[0] != 'V')) return false;
    std::size_t i = 1;
    while (i < text.size() && is_hex(text[i])) ++i;
    if (i == 1 || i >= text.size() - 1 || text[i] != '.') return false;
    for (++i; i < text.size(); ++i) {
      if (!is_unreserved(text[i]) && !is_sub_delim(text[i]) && text[i] != ':') return false;
    }
    return true;
  }

  // Reads groups left to right, counting them; a "::" stands for at least one zero group, so with
  // it at most seven explicit groups are allowed. Example: "1::2" has two groups and an elision,
  // so it is valid; "1:" fails because a single ":" may not end the text.
  static bool valid_ip6(std::string_view text) {
    // Up to eight groups of one to four hex digits, one "::" at most, and
    // optionally a dotted IPv4 address in place of the last two groups.
    int groups = 0;
    bool elided = false;
    std::size_t i = 0;
    if (text.starts_with("::")) {
      elided = true;
      i = 2;
      if (i == text.size()) return true;
    } else if (text.empty() || text[0] == ':') {
      return false;
    }
    while (i < text.size()) {
      std::size_t start = i;
      while (i < text.size() && is_hex(text[i])) ++i;
      if (i < text.size() && text[i] == '.') {
        // The IPv4 tail: four decimal parts of at most 255.
        std::string_view tail = text.substr(start);
        int parts = 0;
        std::size_t j = 0;
        while (j <= tail.size()) {
          std::size_t k = j;
          int value = 0;
          while (k < tail.size() && is_digit(tail[k]) && k - j < 3) value = value * 10 + (tail[k++] - '0');
          if (k == j || value > 255 || (k - j > 1 && tail[j] == '0')) return false;
          ++parts;
          if (k == tail.size()) break;
          if (tail[k] != '.') return false;
          j = k + 1;
        }
        if (parts != 4) return false;
        groups += 2;
        return elided ? groups <= 7 : groups == 8;
      }
      std::size_t length = i - start;
      if (length == 0 || length > 4) return false;
      ++groups;
      if (i == text.size()) break;
      if (text[i] != ':') return false;
      ++i;
      // A second ":" right after a group's ":" is the one "::" allowed.
      if (i < text.size() && text[i] == ':') {
        if (elided) return false;
        elided = true;
        ++i;
        if (i == text.size()) break;
      } else if (i == text.size()) {
        return false;
      }
    }
    return elided ? groups <= 7 : groups == 8;
  }

  // The path runs to the first "?" or "#"; every character must be a pchar, "/" or a valid
  // percent-encoding.
  bool parse_path(Parts& parts, bool authority) {
    const char* stop = at_;
    while (stop != end_ && *stop != '?' && *stop != '#') ++stop;
    std::string_view path(at_, static_cast<std::size_t>(stop - at_));
    for (const char* p = at_; p != stop; ++p) {
      if (*p == '%') {
        if (!pct_ok(p)) return false;
        p += 2;
      } else if (!is_pchar(*p) && *p != '/') {
        error_at_ = p;
        return false;
      }
    }
    // path.find('/') is npos when there is no "/", so any ":" then fails, e.g. "1a:b" fails at the
    // ":".
    if (!authority && !parts.scheme) {
      // A relative path's first segment holds no ":" (it would read as a scheme).
      std::size_t colon = path.find(':');
      if (colon != std::string_view::npos && colon < path.find('/')) {
        error_at_ = at_ + colon;
        return false;
      }
    }
    if (authority && !path.empty() && path[0] != '/') {
      error_at_ = at_;
      return false;
    }
    // Splits on "/": "/a/b/" gives "a", "b" and a final "", and "/" alone gives one empty segment;
    // an empty path gives none. absolute_path is set only when there is no authority.
    if (!path.empty()) {
      std::string_view rest = path;
      if (path[0] == '/') {
        rest.remove_prefix(1);
        parts.absolute_path = !authority;
      }
      for (;;) {
        std::size_t slash = rest.find('/');
        parts.segments.emplace_back(rest.substr(0, slash));
        if (slash == std::string_view::npos) break;
        rest.remove_prefix(slash + 1);
      }
    }
    at_ = stop;
    return true;
  }

  // The query ends at "#"; the fragment continues to the end. Either stops without error at a
  // character it does not allow, which run() then reports as left over.
  std::optional<std::string> parse_tail(bool fragment) {
    const char* stop = at_;
    while (stop != end_ && (fragment || *stop != '#')) {
      if (*stop == '%') {
        if (!pct_ok(stop)) return std::nullopt;
        stop += 2;
      } else if (!is_pchar(*stop) && *stop != '/' && *stop != '?') {
        break;
      }
      ++stop;
    }
    std::string text(at_, stop);
    at_ = stop;
    return text;
  }

  const char* at_;
  const char* end_;
  const char* error_at_ = nullptr;
};

// A present but empty string gives a non-null range with first == afterLast, unlike an absent
// part.
UriTextRangeA range_of(const std::optional<std::string>& text) {
  if (!text) return {nullptr, nullptr};
  return {text->data(), text->data() + text->size()};
}

void clear(UriUriA* uri) { std::memset(uri, 0, sizeof *uri); }

// Points the record's ranges and segment list at `storage`, which it owns.
void publish(UriUriA* uri, Storage* storage) {
  clear(uri);
  Parts& p = storage->parts;
  uri->scheme = range_of(p.scheme);
  uri->userInfo = range_of(p.userinfo);
  uri->hostText = range_of(p.host);
  uri->hostData.ip6 = p.ip6 ? &storage->ip6 : nullptr;
  uri->portText = range_of(p.port);
  uri->query = range_of(p.query);
  uri->fragment = range_of(p.fragment);
  uri->absolutePath = p.absolute_path ? URI_TRUE : URI_FALSE;
  storage->nodes.assign(p.segments.size(), UriPathSegmentA{});
  for (std::size_t i = 0; i < p.segments.size(); ++i) {
    UriPathSegmentA& node = storage->nodes[i];
    node.text = {p.segments[i].data(), p.segments[i].data() + p.segments[i].size()};
    node.next = i + 1 < p.segments.size() ? &storage->nodes[i + 1] : nullptr;
  }
  uri->pathHead = storage->nodes.empty() ? nullptr : &storage->nodes.front();
  uri->pathTail = storage->nodes.empty() ? nullptr : &storage->nodes.back();
  uri->owner = URI_TRUE;
  uri->reserved = storage;
}

// Assumes the caller has already checked is_hex.
int hex_value(char c) {
  if (is_digit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return c - 'A' + 10;
}

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Decodes percent-encoded unreserved characters; the others keep their
// encoding with upper-case hex digits.
void normalize_pct(std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && is_hex(text[i + 1]) && is_hex(text[i + 2])) {
      char decoded = static_cast<char>(hex_value(text[i + 1]) * 16 + hex_value(text[i + 2]));
      if (is_unreserved(decoded)) {
        out += decoded;
      } else {
        const char* digits = "0123456789ABCDEF";
        out += '%';
        out += digits[hex_value(text[i + 1])];
        out += digits[hex_value(text[i + 2])];
      }
      i += 2;
    } else {
      out += text[i];
    }
  }
  text = std::move(out);
}

// RFC 3986 section 5.2.4 on the segment list: "." goes, ".." takes the
// segment before it; a dot segment at the end leaves the trailing slash.
void remove_dot_segments(std::vector<std::string>& segments) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < segments.size(); ++i) {
    const bool last = i + 1 == segments.size();
    if (segments[i] == "." || segments[i] == "..") {
      if (segments[i] == ".." && !out.empty()) out.pop_back();
      if (last) out.emplace_back();
    } else {
      out.push_back(std::move(segments[i]));
    }
  }
  segments = std::move(out);
}

}  // namespace

// The record is zeroed before parsing, so after a syntax error `reserved` is null and freeing it
// does nothing; after success the caller must call uriFreeUriMembersA. Null arguments return
// before the record is touched.
extern "C" int uriParseSingleUriExA(UriUriA* uri, const char* first, const char* afterLast, const char** errorPos) {
  if (uri == nullptr || first == nullptr || afterLast == nullptr) return URI_ERROR_NULL;
  clear(uri);
  Parser parser(first, afterLast);
  std::optional<Parts> parts = parser.run();
  if (!parts) {
    if (errorPos != nullptr) *errorPos = parser.error_at();
    return URI_ERROR_SYNTAX;
  }
  // Allocation failure is reported as URI_ERROR_MALLOC.
  auto* storage = new (std::nothrow) Storage{};
  if (storage == nullptr) return URI_ERROR_MALLOC;
  storage->parts = std::move(*parts);
  publish(uri, storage);
  return URI_SUCCESS;
}

// Works only on a record from a successful parse. Dot segments are removed only when there is a
// scheme, a host or an absolute path, so a relative "../a" keeps its dots. The final publish
// re-points every range, so ranges read before this call must not be used after it.
extern "C" int uriNormalizeSyntaxA(UriUriA* uri) {
  if (uri == nullptr || uri->reserved == nullptr) return URI_ERROR_NULL;
  auto* storage = static_cast<Storage*>(uri->reserved);
  Parts& p = storage->parts;
  if (p.scheme) {
    for (char& c : *p.scheme) c = lower(c);
  }
  if (p.userinfo) normalize_pct(*p.userinfo);
  if (p.host) {
    normalize_pct(*p.host);
    // Percent-encodings keep their upper-case hex; everything else goes lower.
    for (std::size_t i = 0; i < p.host->size(); ++i) {
      if ((*p.host)[i] == '%') {
        i += 2;
      } else {
        (*p.host)[i] = lower((*p.host)[i]);
      }
    }
  }
  for (std::string& segment : p.segments) normalize_pct(segment);
  if (p.scheme || p.host || p.absolute_path) remove_dot_segments(p.segments);
  if (p.query) normalize_pct(*p.query);
  if (p.fragment) normalize_pct(*p.fragment);
  publish(uri, storage);
  return URI_SUCCESS;
}

// Zeroes the record after deleting, so a second call deletes null and does nothing.
extern "C" void uriFreeUriMembersA(UriUriA* uri) {
  if (uri == nullptr) return;
  delete static_cast<Storage*>(uri->reserved);
  clear(uri);
}
