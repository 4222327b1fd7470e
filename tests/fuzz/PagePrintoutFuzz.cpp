// What the driver reads from a page: any answer reads as a printout (never a throw), within
// its bounds: no more lines and items than kept, a finite scroll position, element rectangles
// finite and of no negative size.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/web/WebPagePrintout.h"
#include "tests/fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view answer(reinterpret_cast<const char*>(data), size);
    const auto printout = platform::WebPagePrintout::Read(answer);
    FUZZ_CHECK(printout.Lines.size() <= platform::WebPagePrintout::MaxLines);
    FUZZ_CHECK(std::isfinite(printout.Offset.X) && std::isfinite(printout.Offset.Y));
    FUZZ_CHECK(printout.Items.size() <= platform::WebPagePrintout::MaxItems);
    for (const auto& item : printout.Items) {
        const auto& rect = item.Rect;
        FUZZ_CHECK(std::isfinite(rect.X()) && std::isfinite(rect.Y()));
        FUZZ_CHECK(std::isfinite(rect.Width()) && rect.Width() >= 0);
        FUZZ_CHECK(std::isfinite(rect.Height()) && rect.Height() >= 0);
        FUZZ_CHECK(item.Index >= -1);
    }
    return 0;
}
