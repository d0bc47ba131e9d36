export { PorteSecurite, type SessionProprietaire } from './PorteSecurite';
export { EcranJournal } from './EcranJournal';
export { SectionSauvegarde } from './SectionSauvegarde';
