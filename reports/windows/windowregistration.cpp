#include "reports/windows/windowregistration.h"

namespace reports {

void registerWindows() {}

} // namespace reports
