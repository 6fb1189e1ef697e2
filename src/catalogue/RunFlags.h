#pragma once

// What this run found out about itself at its start, and what it did once;
// none of it is stored. One object for the whole run: runFlags().
class RunFlags {
public:
    // The program runs from a CD/DVD (its own folder cannot be written).
    bool getLaunchedFromCd() const { return m_launchedFromCd; }
    void setLaunchedFromCd(bool value) { m_launchedFromCd = value; }
    // The catalogue was built for a CD-ROM start of the program.
    bool isCdRomProfile() const { return m_cdRomProfile; }
    void setCdRomProfile(bool value) { m_cdRomProfile = value; }
    // The relocation flags: once set they stay set for the run.
    bool isAutomaticZipFileInfoSet() const { return m_automaticZipFileInfo; }
    void setAutomaticZipFileInfo() { m_automaticZipFileInfo = true; }
    bool isAutomaticInstallFolderInfoSet() const { return m_automaticInstallFolderInfo; }
    void setAutomaticInstallFolderInfo() { m_automaticInstallFolderInfo = true; }
    // Pelmaro.cfg was there when the run started (not the first start).
    bool getConfigFileWasPresent() const { return m_configFileWasPresent; }
    void setConfigFileWasPresent(bool value) { m_configFileWasPresent = value; }

private:
    bool m_launchedFromCd = false;
    bool m_cdRomProfile = false;
    bool m_automaticZipFileInfo = false;
    bool m_automaticInstallFolderInfo = false;
    bool m_configFileWasPresent = false;
};

// The flags of this run; a start assigns RunFlags() to begin afresh.
RunFlags &runFlags();
