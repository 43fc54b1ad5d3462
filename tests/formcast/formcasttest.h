#pragma once

// Pieces the form printing tests share: a print manager holding page images by name, an
// item built element by element, and a device that records what is drawn.
#include "moduleprintitem.h"

#include "formcast/formcaster.h"
#include "platform/recordingdc.h"
#include "testenv.h"

#include <quorva/printmanager.h>

#include <map>
#include <memory>
#include <string>

namespace fctest {

class ImageManager final : public CPrintManager {
public:
    std::map<std::string, std::string> images;
    int Initialize() override { return 1; }
    void AttachFormManager(CFormManager*) override {}
    void AttachFederalFormManager(CFormManager*) override {}
    void Unused3() override {}
    CFormManager* GetFormManager() override { return nullptr; }
    void SetDetailsStore(CDetailsStore*) override {}
    void Release() override {}
    void ClearItems() override {}
    int GetItemCount() override { return 0; }
    CPrintItem* GetItem(int) override { return nullptr; }
    void Unused10() override {}
    void AddReturn() override {}
    void AddReturnDetails() override {}
    int CanPrintForm(int) override { return 0; }
    void AddCopy(CFormCopy*) override {}
    void AddLayoutCopy(CFormCopy*) override {}
    void AddCopyDetails(CFormCopy*) override {}
    void AddFieldDetails(CField*, const void*, int, const char*) override {}
    void Unused18() override {}
    void AddDocument(const char*) override {}
    void AddNamedSet(const char*) override {}
    int GetImageSize(const char* name) override {
        const auto it = images.find(name);
        return it == images.end() ? 0 : int(it->second.size());
    }
    int ReadImage(const char* name, void* buffer, int size) override {
        const auto it = images.find(name);
        if (it == images.end() || size < int(it->second.size()))
            return 0;
        std::copy(it->second.begin(), it->second.end(), static_cast<char*>(buffer));
        return 1;
    }
    void AttachFederalPrintManager(CPrintManager*) override {}
};

// A caster on the built barcode library, with a fixed stamp.
inline std::unique_ptr<qv::formcast::Formcaster> makeCaster() {
    auto caster = std::make_unique<qv::formcast::Formcaster>(qvtest::buildProgDir() + "TAXPDF.so");
    caster->setStamp("12/09/02  3:07PM");
    return caster;
}

// A recording device of a 300-dpi printer with the page frame mapped one to one.
inline void setUpPrinter(pf::RecordingDc& dc) {
    pf::Dc::DeviceInfo info;
    info.dpiX = info.dpiY = 300;
    info.width = 2400;
    info.height = 3200;
    info.physicalWidth = 2550;
    info.physicalHeight = 3300;
    info.offsetX = 75;
    info.offsetY = 50;
    dc.setDeviceInfo(info);
    dc.setMapMode(pf::MM_ANISOTROPIC);
    dc.setWindowOrg(75, 50);
    dc.setWindowExt(2400, 3200);
    dc.setViewportOrg(0, 0);
    dc.setViewportExt(2400, 3200);
}

} // namespace fctest
