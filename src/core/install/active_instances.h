#pragma once
// Before an installation replaces the product's files, the user is asked to close the product
// wherever it runs, for as long as the product's list of active instances holds lines.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/fs/file_system.h"
#include "core/function_ref.h"
#include "core/language/language.h"
#include "core/ui/modal_result.h"

namespace vi {

// The product's list of active instances in its folder, one line per instance.
inline constexpr std::u16string_view kActiveInstancesFile = u"VELul.txt";
// The most of the list that is read: the product writes a short line per running copy, so a
// longer list is damaged, and its start tells enough to ask.
inline constexpr std::size_t kMaxActiveInstancesList = 1 << 20;

// Lines of a text file's content. A byte-order mark selects UTF-8 or UTF-16 (little or big
// endian); other content is single-byte text. A line ends at CR LF, CR or LF; a break at the end
// starts no further line; blank lines count; an empty file has none.
std::size_t CountTextLines(std::string_view content);

// The question and, in smaller type, the answer hint: two markup lines joined by FieldSeparator.
std::u16string ActiveInstancesPrompt(Language language);

// "<count>x active", the same in every language.
std::u16string ActiveInstancesCaption(std::size_t count);

// Shows the ask dialog (OK and No, OK focused, Esc for No) and returns its modal result.
using AskQuestion =
    FunctionRef<ModalAnswer(std::u16string_view caption, std::u16string_view message)>;

// Asks in the language while the list file holds lines: OK reads the file again and asks with
// the fresh count; any other answer ends the questions. A file that has gone counts as no line;
// one that cannot be read keeps the last count; only its first kMaxActiveInstancesList bytes
// count. The file is deleted at the end. Returns true.
bool ConfirmNoActiveInstances(const Path& listFile, Language language, FileSystem& files,
                              AskQuestion ask);

}  // namespace vi
