#include "platform/text_conversion.h"

namespace bcd::platform {

// The system converts code page 932 itself: nothing to load, nothing that a
// lack of handles could make fail later.
void prepare_text_conversion() {}

}  // namespace bcd::platform
