// The owner's session as the gate sees it: the start decision, the lock state machine fed with the window's
// events, and the session marker kept in step with it. The clock is read here and nowhere in the rules.
import { useCallback, useEffect, useRef, useState } from 'react';
import type { Compte } from '../../security/comptes';
import { synchroniserMarqueurSession } from '../../security/demarrage';
import {
  etatInitialSession,
  type DecisionDemarrage,
  PERIODE_CONTROLE_MS,
  transitionSession,
  type EtatSession,
  type EvenementSession,
} from '../../security/verrouillage';

export type PhaseSession =
  | { phase: 'initialisation' }
  | { phase: 'verrouillee'; raison: string }
  | { phase: 'ouverte'; compte: Compte };

function phaseDe(etat: EtatSession): PhaseSession {
  return etat.verrouille || !etat.compte
    ? { phase: 'verrouillee', raison: etat.raison }
    : { phase: 'ouverte', compte: etat.compte };
}

export interface SessionPorte {
  phase: PhaseSession;
  deverrouiller(compte: Compte): void;
  verrouiller(): void;
}

/** The session from the start decision read before the first render, so the first screen is the right one. */
export function useSessionProprietaire(decision: DecisionDemarrage): SessionPorte {
  // The full state lives in a ref: every key press moves the last activity time, which must not re-render
  // the whole application. Only a change of what is shown goes through React state.
  const [etatDepart] = useState(() =>
    decision.ecran === 'initialisation' ? null : etatInitialSession(decision, Date.now()),
  );
  const etatRef = useRef<EtatSession | null>(etatDepart);
  const [phase, setPhase] = useState<PhaseSession>(() =>
    etatDepart ? phaseDe(etatDepart) : { phase: 'initialisation' },
  );

  const appliquer = useCallback((etat: EtatSession) => {
    etatRef.current = etat;
    synchroniserMarqueurSession(etat);
    setPhase(phaseDe(etat));
  }, []);

  const envoyer = useCallback(
    (evenement: EvenementSession) => {
      const avant = etatRef.current;
      if (!avant) return;
      const apres = transitionSession(avant, evenement);
      if (apres === avant) return;
      const visible =
        apres.verrouille !== avant.verrouille ||
        apres.compte !== avant.compte ||
        apres.raison !== avant.raison;
      if (visible) appliquer(apres);
      else etatRef.current = apres;
    },
    [appliquer],
  );

  // The marker follows the start decision as it follows every later transition.
  useEffect(() => {
    if (etatDepart) synchroniserMarqueurSession(etatDepart);
  }, [etatDepart]);

  const deverrouiller = useCallback(
    (compte: Compte) => {
      const maintenant = Date.now();
      const avant = etatRef.current ?? etatInitialSession({ ecran: 'initialisation' }, maintenant);
      appliquer(transitionSession(avant, { type: 'deverrouiller', compte, maintenant }));
    },
    [appliquer],
  );

  const verrouiller = useCallback(() => envoyer({ type: 'verrouiller' }), [envoyer]);

  // The automatic lock watches only an open session; the listeners and the check stop while locked.
  const ouverte = phase.phase === 'ouverte';
  useEffect(() => {
    if (!ouverte) return;
    const activite = () => envoyer({ type: 'activite', maintenant: Date.now() });
    const visibilite = () =>
      envoyer({
        type: document.visibilityState === 'hidden' ? 'masquee' : 'visible',
        maintenant: Date.now(),
      });
    const controle = window.setInterval(
      () => envoyer({ type: 'controle', maintenant: Date.now() }),
      PERIODE_CONTROLE_MS,
    );
    // Captured, so that a screen stopping an event's propagation still counts as activity.
    window.addEventListener('pointerdown', activite, true);
    window.addEventListener('keydown', activite, true);
    document.addEventListener('visibilitychange', visibilite);
    return () => {
      window.clearInterval(controle);
      window.removeEventListener('pointerdown', activite, true);
      window.removeEventListener('keydown', activite, true);
      document.removeEventListener('visibilitychange', visibilite);
    };
  }, [ouverte, envoyer]);

  return { phase, deverrouiller, verrouiller };
}
