#include "core/folder/free_space.h"

#include "core/text/convert.h"

namespace vi {
namespace {

constexpr std::int64_t kMb = std::int64_t{1} << 20;
constexpr std::int64_t kGb = std::int64_t{1} << 30;

// Small letters of Latin-1 whose capital the upper-casing gives (each capital is 32 below).
constexpr std::u16string_view kLatin1WithCapital = u"àâäçèéêëìíîïôöùúûü";

std::u16string FreeSpaceLabel(char16_t drive, std::int64_t freeBytes, std::int32_t requiredMb,
                              std::int32_t oldMb) {
  std::u16string label(1, drive);
  label += u": " + Decimal(freeBytes / kGb) + u"." + Decimal(freeBytes % kGb / kMb) +
           " GB free space  -"_w + Decimal(requiredMb) + " MB required"_w;
  if (oldMb > 0) label += u"  +" + Decimal(oldMb) + u" MB old";
  return label;
}

}  // namespace

char16_t UpCaseLatin1(char16_t unit) {
  if ((unit >= u'a' && unit <= u'z') ||
      kLatin1WithCapital.find(unit) != std::u16string_view::npos) {
    return static_cast<char16_t>(unit - 32);
  }
  return unit;
}

std::u16string WidestFreeSpaceLabel(std::int32_t requiredMb) {
  return FreeSpaceLabel(u'W', 99999 * kGb + 1023 * kMb, requiredMb, 0);
}

FreeSpaceCheck CheckFreeSpace(std::u16string_view path, std::int32_t requiredMb, std::int32_t oldMb,
                              FileSystem& files) {
  if (path.empty()) return {};
  const char16_t drive = path.front();
  const char16_t upper = UpCaseLatin1(drive);
  if (upper < u'A' || upper > u'Z') return {};

  const std::optional<std::int64_t> freeBytes = files.FreeBytes(Path{drive, u':', u'\\'});
  if (!freeBytes) return {.label = std::u16string(kDriveNotAvailable)};

  FreeSpaceCheck check{.label = FreeSpaceLabel(drive, *freeBytes, requiredMb, oldMb)};
  check.enough = *freeBytes - requiredMb * kMb + oldMb * kMb > 0;
  check.showNotEnough = !check.enough;
  return check;
}

}  // namespace vi
