#include "formcast/pageimageplayer.h"

#include "formcast/formfont.h"
#include "formcast/symboltext.h"
#include "platform/dc.h"
#include "platform/text.h"
#include "platform/wmfplayer.h"

namespace qv::formcast {
namespace {

// The form faces the images are drawn with, and the weight each prints in as Arial.
struct FormFace {
    const char* name;
    int weight;
};
constexpr FormFace kFormFaces[] = {
    {"TXFNTN6", pf::FW_NORMAL}, {"TXFNTN8", pf::FW_NORMAL}, {"TXFNTB8", pf::FW_BOLD},
    {"TXFNTB10", pf::FW_BOLD},  {"TXFNTB12", pf::FW_BOLD},  {"TXFNTB14", pf::FW_BOLD},
};

void rewriteFont(pf::WmfRecord& record, pf::WmfRecord::Font& f) {
    const std::string face = pf::upper(f.font.faceName);
    for (const FormFace& form : kFormFaces) {
        if (face == form.name) {
            f.font.faceName = "Arial";
            f.font.charSet = pf::ANSI_CHARSET;
            f.font.weight = form.weight;
        }
    }
    if (FormFont::DeviceHasFace(f.font.faceName))
        f.font.charSet = pf::ANSI_CHARSET;
    record.setFont(f);
}

} // namespace

bool PageImagePlayer::Rewrite(pf::WmfRecord& record, pf::Dc& dc) {
    pf::WmfRecord::Font f;
    if (record.font(f)) {
        rewriteFont(record, f);
        return true;
    }
    pf::WmfRecord::Text t;
    if (!record.text(t))
        return true;
    const std::string face = pf::upper(dc.font().faceName);
    if (face == "ARIAL") {
        t.y -= dc.textMetrics().internalLeading;
        record.setText(t);
        return true;
    }
    if (face == "NELCOSYMBOLS" || face == "OCR-A BT") {
        DrawSymbolText(dc, t.x, t.y, t.text, t.advances);
        return false;
    }
    return true;
}

bool PageImagePlayer::Play(pf::Dc& dc, const void* data, std::size_t size) {
    pf::WmfPlayer player;
    if (!player.load(data, size))
        return false;
    const int saved = dc.saveDC();
    dc.setBkMode(pf::TRANSPARENT);
    dc.setTextColor(pf::RGB(0, 0, 0));
    dc.setTextAlign(pf::TA_LEFT | pf::TA_TOP);
    const bool played = player.play(dc, &PageImagePlayer::Rewrite);
    dc.restoreDC(saved);
    return played;
}

} // namespace qv::formcast
