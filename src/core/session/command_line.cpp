#include "core/session/command_line.h"

#include <algorithm>
#include <vector>

#include "core/net/http_proxy.h"
#include "core/text/convert.h"

namespace vi {
namespace {

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

// The arguments split at blanks outside quotes, with the quotes dropped.
std::vector<std::u16string> SplitArguments(std::u16string_view arguments) {
  std::vector<std::u16string> tokens;
  std::optional<std::u16string> token;
  bool quoted = false;
  for (const char16_t c : arguments) {
    if (IsBlank(c) && !quoted) {
      if (token) tokens.push_back(std::move(*token));
      token.reset();
      continue;
    }
    if (!token) token.emplace();
    if (c == u'"') {
      quoted = !quoted;
    } else {
      token->push_back(c);
    }
  }
  if (token) tokens.push_back(std::move(*token));
  return tokens;
}

std::u16string Upper(std::u16string_view text) {
  std::u16string upper(text);
  std::transform(upper.begin(), upper.end(), upper.begin(), [](char16_t c) {
    return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c;
  });
  return upper;
}

std::optional<Language> LanguageOf(std::u16string_view value) {
  const std::u16string code = Upper(value);
  if (code == u"DE") return Language::German;
  if (code == u"FR") return Language::French;
  if (code == u"EN") return Language::English;
  return std::nullopt;
}

// Applies one switch; false when it is unknown or its value is missing or unusable.
bool Apply(std::u16string_view name, const std::optional<std::u16string>& value,
           CommandLine& options) {
  const auto flag = [&](auto apply) {
    if (value) return false;
    apply();
    return true;
  };
  const auto text = [&](std::optional<std::u16string>& field) {
    if (!value || value->empty()) return false;
    field = *value;
    return true;
  };
  const auto quieter = [&](DisplayMode mode) { options.display = std::max(options.display, mode); };
  if (name == u"SILENT") return flag([&] { quieter(DisplayMode::Silent); });
  if (name == u"VERYSILENT") return flag([&] { quieter(DisplayMode::VerySilent); });
  if (name == u"NOICONS") return flag([&] { options.noIcons = true; });
  if (name == u"NORUN") return flag([&] { options.noRun = true; });
  if (name == u"UNINSTALL") return flag([&] { options.uninstall = true; });
  if (name == u"REMOVECONFIG") return flag([&] { options.removeConfig = true; });
  if (name == u"?" || name == u"HELP") return flag([&] { options.help = true; });
  if (name == u"DIR") return text(options.folder);
  if (name == u"LOG") return text(options.logFile);
  // An unusable address is no value: nothing is taken.
  if (name == u"PROXY")
    return value && ParseProxyAddress(Utf16ToUtf8(*value)) && text(options.proxy);
  if (name == u"PROXYUSER") return text(options.proxyUser);
  if (name == u"PROXYPASSWORD") return text(options.proxyPassword);
  if (name == u"LANG") {
    const std::optional<Language> language = value ? LanguageOf(*value) : std::nullopt;
    if (language) options.language = language;
    return language.has_value();
  }
  return false;
}

}  // namespace

CommandLine ParseCommandLine(std::u16string_view arguments) {
  CommandLine options;
  for (const std::u16string& token : SplitArguments(arguments)) {
    bool accepted = false;
    if (token.size() > 1 && (token[0] == u'/' || token[0] == u'-')) {
      const std::size_t equals = token.find(u'=');
      const std::optional<std::u16string> value =
          equals == std::u16string::npos ? std::nullopt
                                         : std::optional<std::u16string>(token.substr(equals + 1));
      accepted = Apply(Upper(std::u16string_view(token).substr(1, equals - 1)), value, options);
    }
    // An empty argument is named as it was written.
    if (!accepted && !options.rejected) options.rejected = token.empty() ? u"\"\"" : token;
  }
  return options;
}

}  // namespace vi
