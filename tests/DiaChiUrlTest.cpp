#include "DiaChiUrl.hpp"

#include <gtest/gtest.h>

using namespace tovira;

namespace {

struct Hang {
    const char* diaChi;
    std::optional<DiaChiUrl> mong;
};

DiaChiUrl url(const char* giaoThuc, const char* may, std::optional<std::uint32_t> cong = std::nullopt) {
    return DiaChiUrl{giaoThuc, may, cong};
}

}  // namespace

TEST(DiaChiUrl, tachNhuDaViet) {
    const Hang bang[] = {
        {"https://vi.du", url("https", "vi.du")},
        {"HTTPS://Vi.Du:8443/app?x#y", url("HTTPS", "Vi.Du", 8443)},
        {"https://ten:mat@vi.du/", url("https", "vi.du")},
        {"https://vi.du:/", url("https", "vi.du")},
        {"http://[::1]:9009", url("http", "[::1]", 9009)},
        {"http://vi.du:70000", url("http", "vi.du", 70000)},
        {"vi.du", url("", "")},
        {"", url("", "")},
        {"http:///app", url("http", "")},
        {"http://vi.du:99999999999", std::nullopt},
        {"http://vi.du:80x", std::nullopt},
        {"http://hai tu", std::nullopt},
        {"http://vi.du/a b", std::nullopt},
        {"http://máy.vn", std::nullopt},
        {"http://[::1", std::nullopt},
    };
    for (const auto& [diaChi, mong] : bang)
        EXPECT_EQ(DiaChiUrl::tach(diaChi), mong) << diaChi;
}

TEST(DiaChiUrl, cuaTrangThiKhongXetDuongDan) {
    EXPECT_EQ(DiaChiUrl::tachCuaTrang("https://vi.du/?q={a}|b"), url("https", "vi.du"));
    EXPECT_EQ(DiaChiUrl::tachCuaTrang("https://vi.du?q=a|b"), url("https", "vi.du"));
    EXPECT_EQ(DiaChiUrl::tachCuaTrang("https://thuong.vn@xau.vn/x y"), url("https", "xau.vn"));
    EXPECT_EQ(DiaChiUrl::tachCuaTrang("https://hai tu/"), std::nullopt);
}

TEST(DiaChiUrl, giaoThucLaPhanTruocHaiCham) {
    EXPECT_EQ(giaoThucCua("blob:https://vi.du/1"), "blob");
    EXPECT_EQ(giaoThucCua("Data:text/plain, x y"), "Data");
    EXPECT_EQ(giaoThucCua("a/b:c"), "");
    EXPECT_EQ(giaoThucCua(":x"), "");
    EXPECT_EQ(giaoThucCua("1a:x"), "");
    EXPECT_EQ(giaoThucCua("tovira"), "");
}
