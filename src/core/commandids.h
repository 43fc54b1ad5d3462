#pragma once

// Command ids of the main menu and accelerators; the numbers are part of the design.
namespace qv::cmd {

// File.
enum : int {
    NewReturn = 57600,
    OpenReturn = 57601,
    SaveReturn = 57603,
    SaveReturnAs = 57604,
    PrintSetup = 57606,
    PrintForm = 57607,
    RecentFile1 = 57616,
    RecentFileLast = 57619,
    Exit = 57665,
    About = 57664,
    ImportPriorYear = 33018,
    ImportGains = 3403,
    Backup = 32774,
    RestoreBackup = 33037,
    PasswordAdd = 33010,
    PasswordChange = 33008,
    PasswordDelete = 33009,
    DeleteReturn = 3317,
    CustomPrint = 33031,
    PrintReturn = 32772,
    SelectState = 32795,
    ResetStateData = 32796,
    VersionInformation = 33005,
    AutoSave = 32964,
    AutoBackup = 33020,
    SelectBrowser = 33033,
    IrsPublications = 156,
};

// First ids of the state sub-menus; each numbers its items upwards from its own first id.
enum : int {
    StateFilingInstructions = 33042,
    StateFilePaper = 181,
    StateProgramUpdates = 33171,
    StateFileElectronically = 33085,
    StateEFileChecklist = 33128,
    // Each sub-menu has room for this many states.
    StateMenuRange = 43,
};

// The Edit pop-up and the field commands of the in-place editors.
enum : int {
    EditCut = 57635,
    EditCopy = 57634,
    EditPaste = 57637,
    EditUndo = 57643,
    EditDelete = 32867,
    OpenSupportingForm = 32776,
    OverrideField = 32777,
    ClearOverride = 32778,
    MarkAsEstimate = 32779,
    AddLineItemDetails = 32780,
    ClearEstimate = 32859,
    ProgramHelp = 32951,
    // "Why this amount?" of a calculated line (Ctrl+Shift+W). Clear of the state sub-menus'
    // ranges above, whose ids are all taken by their owners whether a state fills them or not.
    WhyThisAmount = 33240,
};
static_assert(WhyThisAmount >= StateProgramUpdates + StateMenuRange,
              "Why this amount? must not fall in a state sub-menu's range");

// Federal, State and File Return.
enum : int {
    FederalQnA = 32781,
    FederalAlerts = 32783,
    AlertsAccelerator = 32854,
    FederalForms = 103,
    LifeEvents = 33030,
    FileElectronically = 32789,
    FileElectronicallyButton = 32856,
    FilePaper = 32788,
    EfileStatusFederal = 33002,
    EfileStatusState = 3309,
    UpdateW4 = 32790,
    AmendedQnA = 3374,
    AmendedForm = 33022,
    InstallStateProgram = 32953,
    StateQnA = 32791,
    StateReviewForms = 32792,
    StateRunAlerts = 32793,
    // The interview view's own page buttons; the frame leaves the e-file alert alone for it.
    InterviewBypass = 32996,
    InterviewDebug = 3311,
};

// Reports.
enum : int {
    FilingInstructionsFederal = 32976,
    EfileChecklistFederal = 3348,
    JointVsSeparate = 32958,
    PriorYearComparison = 32977,
    NationalAverages = 3336,
    TaxCalculator2003 = 32980,
    Yearscope2003 = 32981,
    Depreciation2002 = 33023,
    Depreciation2003 = 33024,
    DisposalReport = 3362,
    StateDepreciation = 3406,
    CapitalGainsShort = 3396,
    CapitalGainsLong = 3397,
    LoanCalculator = 33027,
    SavingsCalculator = 33026,
};

// View, navigation and the window panes.
enum : int {
    Calculator = 33011,
    CalculatorAccelerator = 3385,
    Summary = 32855,
    History = 32878,
    HomePage = 32881,
    ViewToolbar = 59392,
    ViewStatusBar = 59393,
    Back = 32861,
    Forward = 32862,
    WebHome = 32830,
    LeaveInterview = 32900,
    HelpIndicator = 57670,
    PaneForm = 32782,
    PaneHistory = 108,
    PaneHelp = 32831,
    PaneClose = 136,
    PaneZoom = 137,
    NextPane = 57680,
    PreviousPane = 57681,
};

// Online and Help.
enum : int {
    ProgramUpdatesFederal = 3355,
    HelpContents = 3361,
    TaxGuide = 150,
    ExpertHelp = 3404,
    HowToUseHelp = 3346,
    SearchProgramHelp = 109,
    SearchTaxGuide = 32969,
    SearchExpertHelp = 3405,
    AccuracyGuarantee = 33029,
};

// Form view and forms explorer accelerators (their views handle them).
enum : int {
    CloseFormAccelerator = 138,
    PreviousCopy = 32824,
    NextCopy = 32825,
    ExplorerAddCopy = 3390,
    ExplorerNewCopy = 3391,
    ExplorerQnA = 3395,
    ExplorerLineItems = 3393,
    ExplorerClose = 3394,
};

} // namespace qv::cmd
