#pragma once

namespace Quilbran {

// What the patient is anticoagulated for and with: the facts the stroke scores and the dose check of
// a direct anticoagulant read.

// Why the patient is anticoagulated. The stroke scores were made for atrial fibrillation only.
enum class Indication { Unknown, AtrialFibrillation, VenousThromboembolism, Valve, Other };

// The direct oral anticoagulant prescribed.
enum class Doac { Unknown, Apixaban, Rivaroxaban, Edoxaban, Dabigatran };

// The drugs the four summaries name for an interaction that changes the dose, forbids the
// association or calls for caution.
enum class InteractingDrug {
    Verapamil,
    Dronedarone,
    Amiodarone,
    Quinidine,
    Ciclosporin,
    Tacrolimus,
    Ketoconazole,
    Itraconazole,
    Voriconazole,
    Posaconazole,
    Erythromycin,
    Ritonavir, // and the other HIV protease inhibitors
    GlecaprevirPibrentasvir,
    Rifampicin,
    Phenytoin,
    Carbamazepine,
    Phenobarbital,
    StJohnsWort,
};

} // namespace Quilbran
