export { VueListe, type ProprietesVueListe } from './VueListe';
export { etatVueModule, type EtatVueModule } from './etat-vue';
