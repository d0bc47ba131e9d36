// The device class the screens react to: phone or not, re-evaluated on every resize and orientation change.
import { useEffect, useState } from 'react';
import { estTelephone } from '../../engine/ecran-telephone';

export function estTelephoneFenetre(fenetre: Window = window): boolean {
  return estTelephone({
    largeur: fenetre.innerWidth,
    hauteur: fenetre.innerHeight,
    pointeurGrossier: fenetre.matchMedia?.('(pointer: coarse)').matches ?? false,
  });
}

export function useTelephone(): boolean {
  const [telephone, setTelephone] = useState(() => estTelephoneFenetre());
  useEffect(() => {
    const evaluer = () => setTelephone(estTelephoneFenetre());
    window.addEventListener('resize', evaluer);
    window.addEventListener('orientationchange', evaluer);
    return () => {
      window.removeEventListener('resize', evaluer);
      window.removeEventListener('orientationchange', evaluer);
    };
  }, []);
  return telephone;
}
