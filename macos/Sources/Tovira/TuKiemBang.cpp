// Tables, rules and parsers, the icon, and what the machine lets the program do.

#include <array>

#include "BieuTuong.hpp"
#include "Cau.hpp"
#include "ChinhSachDieuHuong.hpp"
#include "DieuKhien.hpp"
#include "DongLenh.hpp"
#include "DuongDanNhan.hpp"
#include "Json.hpp"
#include "Khay.hpp"
#include "KhungMjpeg.hpp"
#include "MenuChinh.hpp"
#include "PhimMac.hpp"
#include "ThamSo.hpp"
#include "TheoDoiMayChu.hpp"
#include "TuKiemMuc.hpp"

namespace tovira::tu_kiem {
namespace {

// --- Remote input ---

KetLuan phimSoMuc(const ChoDua&) {
    return buoc(PhimMac::bang.size() == 101, std::to_string(PhimMac::bang.size()) + " phím");
}

KetLuan phimDung(const ChoDua&) {
    constexpr std::pair<const char*, int> bang[] = {
        {"KeyA", 0},      {"Backspace", 51}, {"Delete", 117},   {"Digit5", 23},   {"Digit6", 22},
        {"Enter", 36},    {"Space", 49},     {"ArrowUp", 126},  {"F12", 111},     {"ShiftLeft", 56},
        {"MetaLeft", 55}, {"AltRight", 61},  {"NumpadAdd", 69}, {"CapsLock", 57},
    };
    return moiHang(bang, [](const char* ma, int mong) { return PhimMac::maPhim(ma) == mong; });
}

KetLuan phimLa(const ChoDua&) {
    for (const char* ma : {"", "keya", "KeyAA", "Key", "F13", " KeyA"})
        if (PhimMac::maPhim(ma)) return TuKiem::hong(std::string("nhận phím lạ \"") + ma + "\"");
    return TuKiem::dat();
}

KetLuan phimBoTro(const ChoDua&) {
    int so = 0;
    for (const auto& muc : PhimMac::bang)
        so += PhimMac::laPhimBoTro(muc.ma) ? 1 : 0;
    return buoc(so == 9 && PhimMac::coCuaTu("ctrl") == PhimMac::coControl &&
                    PhimMac::coCuaTu("meta") == PhimMac::coCommand && PhimMac::coCuaTu("lạ") == 0,
                std::to_string(so) + " phím bổ trợ");
}

KetLuan lenhNhan(const ChoDua&) {
    const std::pair<std::string, bool> bang[] = {
        {R"({"t":"mouse_move","x":0.5123,"y":0.441})", true},
        {R"({"t":"mouse_down","x":0.1,"y":0.2,"button":"right"})", true},
        {R"({"t":"key_down","code":"KeyA","modifiers":["ctrl","shift"]})", true},
        {R"({"t":"key_up","code":"Enter"})", true},
        {R"({"t":"text","value":"xin chào"})", true},
        {R"({"t":"mouse_wheel","x":0.5,"y":0.5,"dy":120})", true},
        {R"({"t":"mouse_up","x":0,"y":1})", true},
        {R"({"t":"text","value":")" + std::string(4096, 'x') + "\"}", true},
    };
    return moiHang(bang, [](const auto& lenh, bool mong) { return DieuKhien::hopLe(lenh) == mong; });
}

KetLuan lenhTuChoi(const ChoDua&) {
    const std::pair<std::string, bool> bang[] = {
        {R"({"t":"mouse_move","x":-0.1,"y":0.5})", false},
        {R"({"t":"mouse_move","x":1.5,"y":0.5})", false},
        {R"({"t":"mouse_move"})", false},
        {R"({"t":"mouse_wheel","x":0.5,"y":0.5,"dx":"abc"})", false},
        {R"({"t":"key_down","code":""})", false},
        {R"({"t":"key_down","code":")" + std::string(33, 'K') + "\"}", false},
        {R"({"t":"text","value":""})", false},
        {R"({"t":"text","value":")" + std::string(5000, 'x') + "\"}", false},
        {R"({"t":"format_o_cung"})", false},
        {"{khong phai json", false},
        {"[]", false},
    };
    return moiHang(bang, [](const auto& lenh, bool mong) { return DieuKhien::hopLe(lenh) == mong; });
}

constexpr std::array cacDieuKhien{
    Muc{"bảng phím: 101 phím", phimSoMuc},
    Muc{"bảng phím: mã của các phím hay lẫn", phimDung},
    Muc{"bảng phím: tên lạ thì không có mã", phimLa},
    Muc{"bảng phím: 9 phím bổ trợ và cờ của chúng", phimBoTro},
    Muc{"lệnh điều khiển: nhận lệnh đúng", lenhNhan},
    Muc{"lệnh điều khiển: bỏ lệnh sai", lenhTuChoi},
};

// --- Parsers ---

KetLuan jsonChat(const ChoDua&) {
    for (const char* chu : {"", "[]", "{\"a\":1,}", "{'a':1}", "{\"a\":01}", "{\"a\":1} x", "{\"a\":NaN}",
                            "{\"a\":\"\xFF\"}", "{\"a\":\"\\ud800\"}"})
        if (DoiTuongJson::doc(chu)) return TuKiem::hong(std::string("nhận JSON hỏng: ") + rutGon(chu));
    return TuKiem::dat();
}

KetLuan jsonDoc(const ChoDua&) {
    const auto o = DoiTuongJson::doc(R"({"chu":"\u1ea3nh","so":-2.5e1,"co":true,"mang":["a","b"]})");
    if (!o) return TuKiem::hong("không đọc được JSON đúng");
    const auto mang = o->mangChu("mang");
    return buoc(o->chu("chu") == "ảnh" && o->so("so") == -25.0 && o->so("co") == 1.0 && mang &&
                    mang->size() == 2 && !o->chu("so") && !o->co("khac"),
                "đọc sai giá trị");
}

KetLuan duongAnToan(const ChoDua&) {
    const std::pair<std::string, bool> bang[] = {
        {"a", true},        {"ảnh/hè 2026/bãi biển.txt", true},
        {"..a/...", true},  {"", false},
        {"/a", false},      {"~", false},
        {"..", false},      {"../a", false},
        {"a/..", false},    {"a/./b", false},
        {"a//../b", false}, {std::string("a\0b", 3), false},
    };
    return moiHang(bang,
                   [](const auto& duong, bool mong) { return tachDuongNhan(duong).has_value() == mong; });
}

KetLuan base64Chat(const ChoDua&) {
    const std::pair<const char*, std::optional<std::string>> bang[] = {
        {"YQ==", "a"}, {"4bqjbmg=", "ảnh"}, {"YQ", {}}, {"YW Jj", {}}, {"-_-_", {}}, {"YQ==YQ==", {}},
    };
    return moiHang(bang, [](const char* chu, const auto& mong) { return giaiBase64(chu) == mong; });
}

struct CaiDatTrong final : CaiDat {
    [[nodiscard]] std::optional<std::string> doc(const std::string&) const override { return std::nullopt; }
    void ghi(const std::string&, const std::string&) override {}
};

KetLuan thamSo(const ChoDua&) {
    const std::pair<const char*, std::pair<const char*, const char*>> bang[] = {
        {"http://127.0.0.1:3000/goc//", {"http://127.0.0.1:3000/goc/app", "http://127.0.0.1:3000"}},
        {"https://ten:mat@a.vi.du:443/x", {"https://ten:mat@a.vi.du:443/x/app", "https://a.vi.du:443"}},
        {"http://[::1]:9009", {"http://[::1]:9009/app", "http://[::1]:9009"}},
    };
    return moiHang(bang, [](const char* server, const auto& mong) {
        const auto kq = ThamSo::tinh({"tovira", "--server", server}, CaiDatTrong());
        return kq.duongDanApp == mong.first && kq.gocMayChu == mong.second;
    });
}

KetLuan thamSoMacDinh(const ChoDua&) {
    const auto kq = ThamSo::tinh({"tovira"}, CaiDatTrong());
    return buoc(kq.mayChu.starts_with("https://") && kq.gocMayChu == kq.mayChu,
                "máy chủ dựng sẵn không phải một gốc https: " + kq.mayChu);
}

KetLuan dongLenh(const ChoDua&) {
    const std::pair<std::string, std::pair<std::vector<std::string>, CheDo>> bang[] = {
        {"trống", {{"tovira"}, CheDo::ungDung}},
        {"--quyen --tu-kiem", {{"tovira", "--quyen", "--tu-kiem"}, CheDo::tuKiem}},
        {"--tao-icon x --quyen", {{"tovira", "--tao-icon", "x", "--quyen"}, CheDo::quyen}},
        {"--tao-icon-ios --tao-icon", {{"tovira", "--tao-icon-ios", "--tao-icon"}, CheDo::taoIcon}},
        {"--QUYEN", {{"tovira", "--QUYEN"}, CheDo::ungDung}},
    };
    return moiHang(bang,
                   [](const auto&, const auto& ca) { return DongLenh::chon(ca.first).cheDo == ca.second; });
}

constexpr std::array cacDuLieu{
    Muc{"JSON: bỏ văn bản hỏng", jsonChat},
    Muc{"JSON: đọc đúng giá trị", jsonDoc},
    Muc{"đường dẫn tệp nhận: chỉ nhận đường an toàn", duongAnToan},
    Muc{"đường dẫn tệp nhận: Base64 chặt chẽ", base64Chat},
    Muc{"máy chủ: địa chỉ ứng dụng và gốc từ --server", thamSo},
    Muc{"máy chủ: địa chỉ dựng sẵn là một gốc https", thamSoMacDinh},
    Muc{"dòng lệnh: thứ tự các chế độ", dongLenh},
};

// --- Page and menus ---

KetLuan theoDoiMat(const ChoDua&) {
    TheoDoiMayChu t;
    t.sangMayChu();
    if (t.traLoi(false) != TheoDoiMayChu::Viec{}) return TuKiem::hong("một lần hỏng đã báo mất");
    if (t.traLoi(false).matKetNoi != true) return TuKiem::hong("hai lần hỏng chưa báo mất");
    return buoc(t.traLoi(true).matKetNoi == false, "sống lại mà không báo");
}

KetLuan theoDoiNhip(const ChoDua&) {
    TheoDoiMayChu t;
    t.sangMayChu();
    std::string nhip;
    for (int i = 0; i < 8; ++i)
        nhip += t.nhip() == TheoDoiMayChu::Do::co ? 'x' : '.';
    if (nhip != "...x...x") return TuKiem::hong("nhịp dò " + nhip);
    TheoDoiMayChu kem;
    kem.sangGiaoDienKem();
    return buoc(kem.nhip() == TheoDoiMayChu::Do::co && kem.traLoi(true).songLai,
                "giao diện kèm không được báo máy chủ sống lại");
}

KetLuan dieuHuong(const ChoDua&) {
    using Q = QuyetDinhDieuHuong;
    const std::pair<const char*, Q> bang[] = {
        {"tovira://tai-lai", Q::thuLai},       {"blob:https://vi.du/1", Q::taiXuong},
        {"data:text/plain,x", Q::taiXuong},    {"https://vi.du:8443/app", Q::choPhep},
        {"https://vi.du.xau.vn/", Q::moNgoai}, {"https://vi.du@xau.vn/", Q::moNgoai},
    };
    return moiHang(bang, [](const char* diaChi, Q mong) {
        return ChinhSachDieuHuong::xet({diaChi, LoaiDieuHuong::bamLienKet, YeuCauTai::khong},
                                       "https://vi.du:8443") == mong;
    });
}

KetLuan gocTin(const ChoDua&) {
    const std::pair<const char*, bool> bang[] = {
        {"vi.du", true}, {"127.0.0.1", true}, {"", false}, {"vi.du.xau.vn", false}};
    return moiHang(bang, [](const char* may, bool mong) { return gocTinDuoc(may, "https://vi.du") == mong; });
}

KetLuan cauCong(const ChoDua&) {
    const std::string js = Cau::kichBan("https://vi.du", "http://127.0.0.1:9");
    for (const char* doan : {"[\"https://vi.du\", \"http://127.0.0.1:9\"].filter(Boolean)",
                             "if (hopLe.indexOf(String(location.origin)) < 0) return;", "window.tovira"})
        if (js.find(doan) == std::string::npos) return TuKiem::hong(std::string("thiếu: ") + doan);
    return TuKiem::dat();
}

KetLuan cauNhay(const ChoDua&) {
    const std::pair<std::string, const char*> bang[] = {
        {"a\"b\\c\n", R"("a\"b\\c\n")"},
        {"ảnh", "\"ảnh\""},
        {std::string(1, '\0'), R"("\u0000")"},
        {"hỏng \xff", R"("")"},
    };
    return moiHang(bang, [](const auto& chu, const char* mong) { return Cau::nhayJS(chu) == mong; });
}

KetLuan menuThanh(const ChoDua&) {
    for (const auto& con : menuChinh)
        for (const auto& muc : con.muc)
            if ((muc.lenh == LenhMenu::ngan) != (*muc.ten == '\0')) return TuKiem::hong(muc.ten);
    return buoc(menuChinh[1].muc.size() == 7 && menuChinh[0].muc.back().lenh == LenhMenu::thoat, "thiếu mục");
}

KetLuan menuKhay(const ChoDua&) {
    Khay::TrangThai tt;
    const auto nghi = Khay::lapMenu(tt).size();
    tt.dangPhat = true;
    const auto phat = Khay::lapMenu(tt);
    return buoc(phat.size() == nghi + 3 && phat[1].lenh == LenhKhay::bamDungChiaSe &&
                    phat.back().lenh == LenhKhay::bamThoat,
                "menu khi đang chia sẻ không đúng");
}

constexpr std::array cacTrang{
    Muc{"theo dõi máy chủ: hai lần hỏng mới báo mất, về thì báo về", theoDoiMat},
    Muc{"theo dõi máy chủ: nhịp dò", theoDoiNhip},
    Muc{"điều hướng: ở lại, mở ngoài, tải xuống, thử lại", dieuHuong},
    Muc{"điều hướng: chỉ tin đúng máy chủ", gocTin},
    Muc{"cầu nối: kịch bản chỉ chạy ở gốc được tin", cauCong},
    Muc{"cầu nối: văn bản thành chuỗi JavaScript", cauNhay},
    Muc{"menu chính: đủ mục", menuThanh},
    Muc{"menu trạng thái: đang chia sẻ thì dừng được", menuKhay},
};

// --- Pictures ---

std::uint64_t bam(const std::vector<std::uint8_t>& du) {  // FNV-1a
    std::uint64_t h = 14695981039346656037ULL;
    for (const std::uint8_t b : du)
        h = (h ^ b) * 1099511628211ULL;
    return h;
}

KetLuan iconByte(const ChoDua&) {
    return buoc(bam(BieuTuong::rgba(64, BieuTuong::BoGoc::co)) == 0x3c353990064aaf94ULL &&
                    bam(BieuTuong::rgba(1024, BieuTuong::BoGoc::khong)) == 0x206722c21a304b5aULL,
                "điểm ảnh không đúng từng byte");
}

KetLuan iconHinh(const ChoDua&) {
    constexpr std::size_t n = 200;
    const auto anh = BieuTuong::rgba(n, BieuTuong::BoGoc::co);
    if (anh.size() != n * n * 4) return TuKiem::hong("sai kích thước");
    const auto diem = [&](std::size_t x, std::size_t y) { return &anh[(y * n + x) * 4]; };
    if (diem(0, 0)[3] != 0 || diem(n - 1, n - 1)[3] != 0) return TuKiem::hong("góc không trong suốt");
    if (diem(100, 70)[0] != 255 || diem(100, 70)[3] != 255) return TuKiem::hong("bong bóng không trắng");
    return buoc(diem(100, 88)[0] < 124, "chấm giữa không thấy nền");
}

KetLuan iconPng(const ChoDua&) {
    for (const auto boGoc : {BieuTuong::BoGoc::co, BieuTuong::BoGoc::khong}) {
        const auto png = BieuTuong::png(32, boGoc);
        if (!png) return TuKiem::hong(png.loi().moTa);
        const std::string_view tep(reinterpret_cast<const char*>(png.giaTri().data()), png.giaTri().size());
        if (!tep.starts_with("\x89PNG\r\n\x1A\n") || tep.size() < 60 ||
            tep.substr(tep.size() - 8, 4) != "IEND")
            return TuKiem::hong("không phải PNG");
        // Byte 25 of the header is the colour type: 6 with alpha, 2 without.
        if (tep[25] != (boGoc == BieuTuong::BoGoc::co ? 6 : 2)) return TuKiem::hong("sai kiểu màu");
    }
    return TuKiem::dat();
}

KetLuan coThuNho(const ChoDua&) {
    return buoc(ManHinh::coThuNho({1920, 1080}, 2160) == KichThuoc{1920, 1080} &&
                    ManHinh::coThuNho({5120, 2880}, 2160) == KichThuoc{3840, 2160} &&
                    ManHinh::coThuNho({3024, 1964}, 1080) == KichThuoc{1662, 1080},
                "cỡ thu nhỏ không đúng");
}

KetLuan canhMoi(const ChoDua&) {
    return buoc(ManHinh::canhMoi(100, 2160) == 480 && ManHinh::canhMoi(5000, 2160) == 2880 &&
                    ManHinh::canhMoi(1800, 2160) == 1800 && !ManHinh::canhMoi(2000, 2160),
                "cao mới không đúng");
}

KetLuan khungAnh(const ChoDua&) {
    const auto khung = KhungMjpeg::tao(std::as_bytes(std::span(std::string_view("anh"))));
    const auto phan = khung->phan();
    return cungChu({reinterpret_cast<const char*>(phan.data()), phan.size()},
                   "--khungcuatoi\r\nContent-Type: image/jpeg\r\nContent-Length: 3\r\n\r\nanh\r\n");
}

constexpr std::array cacHinhAnh{
    Muc{"biểu tượng: điểm ảnh đúng từng byte", iconByte},
    Muc{"biểu tượng: góc, bong bóng và chấm giữa", iconHinh},
    Muc{"biểu tượng: thành tệp PNG", iconPng},
    Muc{"màn hình: cỡ thu nhỏ", coThuNho},
    Muc{"màn hình: đổi chiều cao", canhMoi},
    Muc{"màn hình: khung JPEG giữa hai ranh giới", khungAnh},
};

// --- The machine ---

KetLuan thuMucTam(const ChoDua& choDua) {
    return buoc(!choDua.thuMucTam.empty(), "không tạo được thư mục tạm");
}

KetLuan boMayWeb(const ChoDua& choDua) {
    return buoc(!choDua.nen.phienBanWeb().empty(), "không biết phiên bản");
}

KetLuan xetQuyen(const ChoDua& choDua, std::string (TuKiem::Nen::*lyDoKhong)()) {
    if (auto lyDo = choDua.nen.lyDoKhongManHinh(); !lyDo.empty()) return TuKiem::boQua(std::move(lyDo));
    auto lyDo = (choDua.nen.*lyDoKhong)();
    const bool duoc = lyDo.empty();
    return buoc(duoc, std::move(lyDo));
}

KetLuan dieuKhienDuoc(const ChoDua& choDua) {
    return xetQuyen(choDua, &TuKiem::Nen::lyDoKhongDieuKhien);
}

KetLuan ghiDuoc(const ChoDua& choDua) {
    return xetQuyen(choDua, &TuKiem::Nen::lyDoKhongGhi);
}

KetLuan coManHinh(const ChoDua& choDua) {
    if (auto lyDo = choDua.nen.lyDoKhongManHinh(); !lyDo.empty()) return TuKiem::boQua(std::move(lyDo));
    return buoc(!choDua.nen.cacManHinh().empty(), "không liệt kê được màn hình nào");
}

constexpr std::array cacHeThong{
    Muc{"hệ thống: thư mục tạm", thuMucTam},
    Muc{"hệ thống: bộ máy web", boMayWeb},
    Muc{"hệ thống: điều khiển được chuột và bàn phím", dieuKhienDuoc},
    Muc{"hệ thống: ghi được màn hình", ghiDuoc},
    Muc{"hệ thống: có màn hình để chia sẻ", coManHinh},
};

}  // namespace

std::span<const Muc> mucDieuKhien() {
    return cacDieuKhien;
}
std::span<const Muc> mucDuLieu() {
    return cacDuLieu;
}
std::span<const Muc> mucTrang() {
    return cacTrang;
}
std::span<const Muc> mucHinhAnh() {
    return cacHinhAnh;
}
std::span<const Muc> mucHeThong() {
    return cacHeThong;
}

}  // namespace tovira::tu_kiem
