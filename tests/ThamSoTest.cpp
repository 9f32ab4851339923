#include "ThamSo.hpp"

#include <gtest/gtest.h>

#include "gia/CaiDatGia.hpp"

using namespace tovira;

TEST(ThamSo, mayChuDuongDanVaGoc) {
    const std::string macDinh = ThamSo::mayChuMacDinh();
    const std::string appMacDinh = macDinh + "/app";
    struct Ca {
        const char* server;
        std::string mayChu, app, goc;
    };
    const Ca cac[] = {
        {"http://127.0.0.1:8443/", "http://127.0.0.1:8443", "http://127.0.0.1:8443/app",
         "http://127.0.0.1:8443"},
        {"http://127.0.0.1:3000/base//", "http://127.0.0.1:3000/base", "http://127.0.0.1:3000/base/app",
         "http://127.0.0.1:3000"},
        {"https://a.vi.du", "https://a.vi.du", "https://a.vi.du/app", "https://a.vi.du"},
        {"https://ten:mat@a.vi.du:443/x?y#z", "https://ten:mat@a.vi.du:443/x?y#z",
         "https://ten:mat@a.vi.du:443/x?y#z/app", "https://a.vi.du:443"},
        {"HTTPS://A.vi.du", "HTTPS://A.vi.du", "HTTPS://A.vi.du/app", "HTTPS://A.vi.du"},
        {"http://[::1]:9009", "http://[::1]:9009", "http://[::1]:9009/app", "http://[::1]:9009"},
        {"", "", appMacDinh, ""},
        {"///", "", appMacDinh, ""},
        {"không phải địa chỉ", "không phải địa chỉ", appMacDinh, "không phải địa chỉ"},
        {"http://a b", "http://a b", appMacDinh, "http://a b"},
        {"may-chu", "may-chu", appMacDinh, "may-chu"},
    };
    gia::CaiDatGia caiDat;
    caiDat.kho["mayChu"] = "https://khong.dung";
    for (const Ca& ca : cac) {
        const ThamSo kq = ThamSo::tinh({"tovira", "--server", ca.server}, caiDat);
        EXPECT_EQ(kq.mayChu, ca.mayChu) << ca.server;
        EXPECT_EQ(kq.duongDanApp, ca.app) << ca.server;
        EXPECT_EQ(kq.gocMayChu, ca.goc) << ca.server;
    }
}

TEST(ThamSo, diaChiMaTrinhDuyetVietKhacThiNhac) {
    struct Ca {
        const char* server;
        const char* nenViet;  // empty: nothing to say
    };
    const Ca cac[] = {
        {"https://a.vi.du/base", ""},
        {"http://a.vi.du:443", ""},
        {"https://a.vi.du:8443", ""},
        {"http://[::1]:9009", ""},
        {"https://a.vi.du:443/x", "“https://a.vi.du”"},
        {"http://a.vi.du:80", "“http://a.vi.du”"},
        {"https://A.Vi.Du:8443", "“https://a.vi.du:8443”"},
        {"HTTPS://a.vi.du", "“https://a.vi.du”"},
        {"may-chu", "https://vi.du"},
        {"hai tu", "https://vi.du"},
        {"", "https://vi.du"},
    };
    const gia::CaiDatGia caiDat;
    for (const Ca& ca : cac) {
        const auto nhac = ThamSo::tinh({"tovira", "--server", ca.server}, caiDat).nhacDiaChi();
        EXPECT_EQ(nhac.has_value(), *ca.nenViet != 0) << ca.server;
        EXPECT_NE(nhac.value_or("").find(ca.nenViet), std::string::npos) << nhac.value_or("");
    }
    EXPECT_EQ(ThamSo::tinh({"tovira"}, caiDat).nhacDiaChi(), std::nullopt) << "the built-in one is well";
}

TEST(ThamSo, thuTuCuaNguon) {
    gia::CaiDatGia caiDat;
    EXPECT_EQ(ThamSo::tinh({"tovira"}, caiDat).mayChu, ThamSo::mayChuMacDinh());
    caiDat.kho["mayChu"] = "";
    EXPECT_EQ(ThamSo::tinh({"tovira", "--server"}, caiDat).mayChu, ThamSo::mayChuMacDinh());
    caiDat.kho["mayChu"] = "http://luu.vi.du/";
    EXPECT_EQ(ThamSo::tinh({"tovira", "--server"}, caiDat).mayChu, "http://luu.vi.du");
    EXPECT_EQ(ThamSo::tinh({"--server", "http://a", "--server", "http://b"}, caiDat).mayChu, "http://a");
}
