#include "app/plain_message.h"

#include "app/message_box.h"

namespace vi {

void ShowPlainMessage(std::u16string_view text) { ShowMessageBox(GetActiveWindow(), text, MB_OK); }

}  // namespace vi
