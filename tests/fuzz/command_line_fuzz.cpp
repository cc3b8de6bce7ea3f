// The command-line parser over any UTF-16 text: what it reads, written out again as switches
// with quoted values, reads the same, in any case and with either prefix, and repeating it
// changes nothing; the quieter display wins; a rejected switch is a token of the input (an empty
// one reads "") and is rejected on its own too.

#include <algorithm>
#include <string>

#include "core/session/command_line.h"
#include "fuzz/fuzz_support.h"

namespace vi {
namespace {

constexpr std::u16string_view kLanguages[] = {u"de", u"fr", u"en"};

std::u16string Quoted(std::u16string_view value) { return u"\"" + std::u16string(value) + u"\""; }

// The switches that give `options`, leaving out the rejected one. `prefix` starts each switch;
// `upper` picks the case of names and languages.
std::u16string WrittenOut(const CommandLine& options, char16_t prefix, bool upper) {
  std::u16string text;
  const auto add = [&](std::u16string_view name, std::u16string_view value = {}) {
    std::u16string word(name);
    if (!upper) {
      std::transform(word.begin(), word.end(), word.begin(), [](char16_t c) {
        return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
      });
    }
    text += u" " + (prefix + word) + std::u16string(value);
  };
  if (options.display == DisplayMode::Silent) add(u"SILENT");
  if (options.display == DisplayMode::VerySilent) add(u"VERYSILENT");
  if (options.folder) add(u"DIR=", Quoted(*options.folder));
  if (options.language) add(u"LANG=" + std::u16string(kLanguages[PositionOf(*options.language)]));
  if (options.noIcons) add(u"NOICONS");
  if (options.noRun) add(u"NORUN");
  if (options.logFile) add(u"LOG=", Quoted(*options.logFile));
  if (options.help) add(u"?");
  if (options.proxy) add(u"PROXY=", Quoted(*options.proxy));
  if (options.proxyUser) add(u"PROXYUSER=", Quoted(*options.proxyUser));
  if (options.proxyPassword) add(u"PROXYPASSWORD=", Quoted(*options.proxyPassword));
  return text;
}

std::u16string WithoutQuotes(std::u16string text) {
  std::erase(text, u'"');
  return text;
}

void CheckValues(const CommandLine& options) {
  for (const auto& value :
       {options.folder, options.logFile, options.proxy, options.proxyUser, options.proxyPassword}) {
    Require(!value || (!value->empty() && value->find(u'"') == value->npos),
            "a value is never empty and holds no quote");
  }
  Require(!options.language ||
              static_cast<std::size_t>(PositionOf(*options.language)) < std::size(kLanguages),
          "a known language");
}

}  // namespace
}  // namespace vi

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vi;
  const std::u16string arguments =
      UnitsOf(std::string_view(reinterpret_cast<const char*>(data), size));
  const CommandLine options = ParseCommandLine(arguments);
  CheckValues(options);

  CommandLine accepted = options;
  accepted.rejected.reset();
  Require(ParseCommandLine(WrittenOut(options, u'/', true)) == accepted,
          "the switches read, written out, read the same");
  Require(ParseCommandLine(WrittenOut(options, u'-', false)) == accepted,
          "case and prefix do not matter");
  if (std::ranges::count(arguments, u'"') % 2 == 0) {
    Require(ParseCommandLine(arguments + WrittenOut(options, u'/', false)) == options,
            "repeating the switches read changes nothing, the first rejected stays first");
    Require(ParseCommandLine(arguments + u" /SILENT").display ==
                std::max(options.display, DisplayMode::Silent),
            "the quieter display wins");
  }
  if (options.rejected) {
    const std::u16string& rejected = *options.rejected;
    Require(rejected == u"\"\"" ? arguments.find(u'"') != std::u16string::npos
                                : WithoutQuotes(arguments).find(rejected) != std::u16string::npos,
            "the rejected switch occurs in the input, an empty one as \"\"");
    Require(ParseCommandLine(Quoted(rejected)).rejected == rejected,
            "the rejected switch is rejected on its own");
  }
  return 0;
}
